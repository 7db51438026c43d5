#pragma once
// Collider: the base of the collision shapes (SphereCollider, BoxCollider, CapsuleCollider,
// MeshCollider). A collider takes part in physics while it is enabled on an object active in
// the hierarchy; a disabled collider neither triggers nor is hit. Its layer is its object's
// layer. It belongs to the nearest live RigidBody on its object or above it; without one it is
// static (level geometry, trigger volumes that do not move by physics).
//
// A trigger collider reports entries (Behaviour::onTriggerEnter) instead of pushing back.
// The designer values (isTrigger, center, and each shape's own) are public fields and may change
// at any time, as may the object's scale: the world rebuilds the shape before its next step or
// query.

#include "engine/math/math.h"
#include "engine/scene/component.h"

#include <array>
#include <cstdint>
#include <memory>

class btCollisionShape;
class btCollisionObject;

namespace engine {

class RigidBody;
class PhysicsWorld;
struct TriangleSoup;

enum class ColliderKind : std::uint8_t { Sphere, Box, Capsule, Mesh };

// An axis-aligned box in world space.
struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    bool contains(Vec3 point) const {
        return glm::all(glm::greaterThanEqual(point, min)) &&
               glm::all(glm::lessThanEqual(point, max));
    }
};

class Collider : public Component {
  public:
    ~Collider() override;

    // Reports entries instead of pushing back. A mesh collider cannot be a trigger (it has no
    // inside to enter): the world refuses it with an error naming the object.
    bool isTrigger = false;
    // Centre of the shape in the object's local space.
    Vec3 center{0.0f};

    ColliderKind kind() const { return kind_; }

    // The body this collider moves with: the nearest live RigidBody on its object or above it.
    RigidBody* attachedRigidbody() const;
    // Live, solid and not moved by a body: level geometry as the navigation build reads it.
    bool isStaticGeometry() const;

    // World position of the shape's centre and its world rotation.
    Vec3 worldCenter() const;
    Quat worldRotation() const;
    // World-space axis-aligned bounds at the object's current placement.
    virtual Bounds bounds() const = 0;
    // Appends the shape's surface at the object's current placement, in world space (spheres
    // and capsules as closed polyhedra).
    virtual void appendWorldTriangles(TriangleSoup& soup) const = 0;

    void awake() override;

  protected:
    // The shape's own designer values, compared to notice a change.
    using GeometryKey = std::array<float, 4>;

    explicit Collider(ColliderKind kind);
    // Scale of the object in the world (its own scale for a root object).
    Vec3 worldScale() const;
    virtual GeometryKey geometryKey() const = 0;
    // The Bullet shape for the current geometry at this world scale, centred on the shape's
    // centre and axis-aligned with the object. Throws std::invalid_argument naming the object
    // and the value for geometry that makes no shape (a negative radius, ...).
    virtual std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const = 0;

  private:
    friend class PhysicsWorld;

    // What the world keeps for a registered collider.
    struct Registration {
        PhysicsWorld* world = nullptr;
        std::unique_ptr<btCollisionShape> shape;
        // Its own collision object: static colliders and triggers (also those of a body).
        std::unique_ptr<btCollisionObject> object;
        // The body it moves with: its shape holds a solid collider; a trigger rides on it.
        RigidBody* body = nullptr;
        // What the shape was built from, to notice a change.
        GeometryKey geometry{};
        Vec3 center{0.0f};
        Vec3 scale{1.0f};
        bool trigger = false;
        // The placement last given to Bullet, to notice the object being moved.
        Vec3 syncedPosition{0.0f};
        Quat syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
        std::uint64_t serial = 0;  // stable order for trigger events
        int listIndex = -1;        // slot in the world's collider list
        bool dirty = false;
    };

    ColliderKind kind_;
    Registration reg_;
};

}  // namespace engine
