#pragma once
// The Bullet objects behind a PhysicsWorld, and the conventions the physics sources share:
// how collision objects point back to colliders and bodies, the broadphase groups, and the
// placements of objects and body frames. Included by engine/physics sources only.

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/transform.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

// btCollisionObject user index: what its user pointer points to.
inline constexpr int kColliderTag = 1;
inline constexpr int kBodyTag = 2;

// Broadphase groups. A pair is considered when each side's group is in the other's mask.
inline constexpr int kStaticGroup = 1 << 0;         // solid colliders without a body
inline constexpr int kKinematicGroup = 1 << 1;      // kinematic bodies
inline constexpr int kDynamicGroup = 1 << 2;        // dynamic bodies
inline constexpr int kStaticTriggerGroup = 1 << 3;  // triggers without a body
inline constexpr int kBodyTriggerGroup = 1 << 4;    // triggers riding on a body
inline constexpr int kAllGroups = (1 << 5) - 1;

// Dynamic bodies meet everything; kinematic and static things meet only what can respond or
// report (nothing meets its own kind except dynamic bodies and body triggers).
constexpr int maskOf(int group) {
    switch (group) {
        case kStaticGroup:
            return kDynamicGroup | kBodyTriggerGroup;
        case kKinematicGroup:
            return kDynamicGroup | kStaticTriggerGroup | kBodyTriggerGroup;
        case kStaticTriggerGroup:
            return kDynamicGroup | kKinematicGroup | kBodyTriggerGroup;
        default:
            return kAllGroups;
    }
}

// A placement: where an object (or a body frame) is and how it is turned.
struct Pose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    bool operator==(const Pose&) const = default;
};

// The object's world placement; a root object's local values are read without building its
// matrix.
Pose objectPose(const Transform& transform);

// The own collision object of a static collider or a trigger.
struct ColliderObject : btCollisionObject {
    Collider* collider = nullptr;
    RigidBody* body = nullptr;  // the body a trigger rides on
};

// The body a collision object moves with, if any.
inline const RigidBody* ownerBody(const btCollisionObject& object) {
    if (object.getUserIndex() == kBodyTag)
        return static_cast<const RigidBody*>(object.getUserPointer());
    return static_cast<const ColliderObject&>(object).body;
}

// Also keeps a body's triggers from meeting the body itself.
// A body's Bullet frame for its object's placement: at the centre of mass, turned by the frame
// rotation (both given in the object's frame); and back.
inline btTransform bodyFrame(const Pose& object, Vec3 centerOfMass, Quat frameRotation) {
    return bullet::toBt(object.rotation * frameRotation,
                        object.position + object.rotation * centerOfMass);
}
inline Pose objectPoseOfFrame(const btTransform& frame, Vec3 centerOfMass, Quat frameRotation) {
    const Quat rotation = bullet::toQuat(frame.getRotation()) * glm::inverse(frameRotation);
    return {bullet::toVec3(frame.getOrigin()) - rotation * centerOfMass, glm::normalize(rotation)};
}

class PairFilter : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
    // The shape of a body without solid colliders: it collides with nothing.
    btEmptyShape emptyShape;
};

}  // namespace engine
