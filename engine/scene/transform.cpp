/*
 * Places objects in a tree and derives their world position, rotation and scale from local values.
 * Setters store the local value and mark the transform and its subtree dirty; reading a world
 * value of a parented transform goes through updateWorld(), which refreshes the caches from the
 * topmost dirty ancestor down. World setters convert into the parent's space and then use the
 * local setters. Sibling lists live in the parent, or in the scene for roots, and setParent()
 * keeps both ends of that link in step.
 */
#include "engine/scene/transform.h"

#include "engine/scene/object.h"
#include "engine/scene/scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace engine {

void Transform::setLocalPosition(Vec3 position) {
    localPosition_ = position;
    invalidate();
}

void Transform::setLocalRotation(Quat rotation) {
    localRotation_ = glm::normalize(rotation);
    invalidate();
}

void Transform::setLocalScale(Vec3 scale) {
    localScale_ = scale;
    invalidate();
}

void Transform::invalidate() {
    if (worldDirty_) return;  // descendants of a dirty transform are dirty already
    worldDirty_ = true;
    for (Transform* c : children_)
        c->invalidate();
}

void Transform::updateWorld() const {
    if (!worldDirty_) return;
    // Translation * rotation * scale, composed directly (what the products give).
    Mat4 local = glm::mat4_cast(localRotation_);
    // glm stores matrices by column, so scaling a column scales one local axis before the rotation
    // applies; column 3 is left for the position.
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = Vec4{localPosition_, 1.0f};
    if (parent_) {
        // The parent is refreshed first, so a clean transform does not end up under a dirty one;
        // invalidate() relies on that when it stops early.
        parent_->updateWorld();
        world_ = parent_->world_ * local;
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldDirty_ = false;
}

Vec3 Transform::position() const {
    // A root's world values are its local ones: no matrix to compose for them.
    if (!parent_) return localPosition_;
    updateWorld();
    return Vec3{world_[3]};
}

Quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    updateWorld();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    updateWorld();
    return worldScale_;
}

Mat4 Transform::localToWorld() const {
    updateWorld();
    return world_;
}

Mat4 Transform::worldToLocal() const {
    return glm::inverse(localToWorld());
}

Vec3 Transform::transformPoint(Vec3 localPoint) const {
    return Vec3{localToWorld() * Vec4{localPoint, 1.0f}};
}

Vec3 Transform::inverseTransformPoint(Vec3 worldPoint) const {
    return Vec3{worldToLocal() * Vec4{worldPoint, 1.0f}};
}

void Transform::setPosition(Vec3 position) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(position) : position);
}

void Transform::setRotation(Quat rotation) {
    // A parent turned 90 degrees and a wanted 120 about the same axis give a local 30.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

void Transform::setPositionAndRotation(Vec3 position, Quat rotation) {
    setPosition(position);
    setRotation(rotation);
}

void Transform::lookAt(Vec3 worldPoint, Vec3 worldUp) {
    const Vec3 direction = worldPoint - position();
    if (glm::dot(direction, direction) < kVectorEpsilonSquared) return;
    setRotation(lookRotation(direction, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

Transform& Transform::child(std::size_t index) const {
    if (index >= children_.size()) {
        throw std::out_of_range(fmt::format("object '{}' has {} children, no child {}",
                                            object_.name(), children_.size(), index));
    }
    return *children_[index];
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform* Transform::find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->object_.name() != head) continue;
        if (slash == std::string_view::npos) return c;
        // Siblings may share a name: for "arm/hand", an "arm" without a "hand" is passed over and
        // the next "arm" is tried.
        if (Transform* found = c->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::size_t Transform::siblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : object_.scene().rootTransforms();
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) -
                                    siblings.begin());
}

void Transform::setSiblingIndex(std::size_t index) {
    auto& siblings = parent_ ? parent_->children_ : object_.scene().rootTransforms();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    siblings.erase(it);
    // The index counts places after the removal: moving A to 1 in [A, B, C] gives [B, A, C], and
    // an index past the end puts it last.
    siblings.insert(
        siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), this);
}

// Leaves the transform in no sibling list, not even the roots, so a caller that keeps it must add
// it to one.
void Transform::detachFromParent() {
    auto& siblings = parent_ ? parent_->children_ : object_.scene().rootTransforms();
    std::erase(siblings, this);
    parent_ = nullptr;
}

void Transform::setParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    if (newParent) {
        // isChildOf() is true for the transform itself too, so this one test rules out loops,
        // which would make walks up the parents endless. Both checks come before any change, so a
        // throw leaves the tree as it was.
        if (newParent->isChildOf(*this)) {
            throw std::invalid_argument(fmt::format(
                "cannot parent object '{}' under '{}': that is itself or its descendant",
                object_.name(), newParent->object_.name()));
        }
        if (&newParent->object_.scene() != &object_.scene()) {
            throw std::invalid_argument(
                fmt::format("cannot parent object '{}' under '{}': they are in different scenes",
                            object_.name(), newParent->object_.name()));
        }
    }
    // These values depend on the old parent and must be read before the links change.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();
    const bool wasActive = object_.activeInHierarchy();

    detachFromParent();
    parent_ = newParent;
    (newParent ? newParent->children_ : object_.scene().rootTransforms()).push_back(this);

    invalidate();
    if (keepWorld) {
        if (newParent) {
            const Vec3 parentScale = newParent->lossyScale();
            for (int i = 0; i < 3; ++i) {
                // World scale 6 under a parent scale of 2 becomes local 3. An axis where the
                // parent's scale is zero cannot be divided and keeps its local value. The direct
                // write needs no new invalidate(), as nothing has refreshed this transform since
                // the last one.
                if (parentScale[i] != 0.0f) localScale_[i] = worldScale[i] / parentScale[i];
            }
        } else {
            localScale_ = worldScale;
        }
        setPositionAndRotation(worldPosition, worldRotation);
    }
    object_.hierarchyChanged(wasActive);
}

}  // namespace engine
