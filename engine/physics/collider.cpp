/*
 * Resolves what the collider shapes share: their placement from the object's transform, and the
 * body they move with, looked up on each call.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

#include <btBulletCollisionCommon.h>

namespace engine {

Collider::Collider(ColliderKind kind) : kind_(kind) {}
// Defined here because destroying the registration's unique_ptrs needs the complete Bullet types.
Collider::~Collider() = default;

void Collider::awake() {
    PhysicsWorld::of(scene());
}

RigidBody* Collider::attachedRigidbody() const {
    return RigidBody::movingWith(transform());
}

bool Collider::isStaticGeometry() const {
    if (!isActiveAndEnabled() || isTrigger) return false;
    // A mesh counts as static even under a body.
    return kind_ == ColliderKind::Mesh || attachedRigidbody() == nullptr;
}

Vec3 Collider::worldScale() const {
    const Transform& t = transform();
    return t.parent() ? t.lossyScale() : t.localScale();
}

Vec3 Collider::worldCenter() const {
    return transform().transformPoint(center);
}

Quat Collider::worldRotation() const {
    return transform().rotation();
}

}  // namespace engine
