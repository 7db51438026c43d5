#pragma once
// Placement of an object: local position, rotation and scale relative to its parent, the
// ordered children, and the world values derived from them.

#include "engine/math/math.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

class Object;

class Transform {
  public:
    explicit Transform(Object& owner) : object_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return object_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return engine::eulerAngles(localRotation_); }
    void setLocalPosition(Vec3 position);
    void setLocalRotation(Quat rotation);
    void setLocalScale(Vec3 scale);
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(euler(degrees)); }

    // World space.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return engine::eulerAngles(rotation()); }
    // Product of the scales up the hierarchy (exact unless rotated parents scale unevenly).
    Vec3 lossyScale() const;
    void setPosition(Vec3 position);
    void setRotation(Quat rotation);
    void setEulerAngles(Vec3 degrees) { setRotation(euler(degrees)); }
    void setPositionAndRotation(Vec3 position, Quat rotation);

    // World directions of the local +Z, +Y and +X axes.
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 right() const { return rotation() * kRight; }

    // Turns so that forward points at `worldPoint` (nothing happens when it is the position).
    void lookAt(Vec3 worldPoint, Vec3 worldUp = kUp);
    void lookAt(const Transform& target, Vec3 worldUp = kUp) { lookAt(target.position(), worldUp); }
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    // Rotates by Euler angles in degrees about the local axes.
    void rotate(Vec3 localDegrees) { setLocalRotation(localRotation_ * euler(localDegrees)); }

    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 transformPoint(Vec3 localPoint) const;
    Vec3 inverseTransformPoint(Vec3 worldPoint) const;
    Vec3 transformDirection(Vec3 localDirection) const { return rotation() * localDirection; }
    Vec3 inverseTransformDirection(Vec3 worldDirection) const {
        return glm::inverse(rotation()) * worldDirection;
    }

    Transform* parent() const { return parent_; }
    Transform& root();
    // Re-parents (nullptr: to the scene root). keepWorld keeps the world placement; otherwise
    // the local values stay and the world placement follows the new parent. Throws
    // std::invalid_argument when the new parent is this transform, one of its descendants, or
    // belongs to another scene.
    void setParent(Transform* newParent, bool keepWorld = true);
    std::size_t childCount() const { return children_.size(); }
    Transform& child(std::size_t index) const;
    const std::vector<Transform*>& children() const { return children_; }
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);
    bool isChildOf(const Transform& ancestor) const;  // true for itself too
    // Child by name, or by a path of names separated by '/'; nullptr when absent.
    Transform* find(std::string_view path) const;

  private:
    friend class Object;
    friend class Scene;
    friend class Lifecycle;

    void invalidate();
    void updateWorld() const;
    void detachFromParent();

    Object& object_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};

    // World values cached until this transform or an ancestor changes. Invariant: when a
    // transform is dirty, so are all of its descendants.
    mutable bool worldDirty_ = true;
    mutable Mat4 world_{1.0f};
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vec3 worldScale_{1.0f};
};

}  // namespace engine
