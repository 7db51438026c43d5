/*
 * Carries placements between scene transforms and Bullet in both directions, finds colliders whose
 * settings have changed, and hands trigger contacts to contacts_. Both directions share the synced
 * position and rotation in a registration: pushing skips objects that still match them, and
 * pulling stores what it wrote, so the next push does not take the result of physics for a
 * teleport.
 */
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_bullet.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/trigger_contacts.h"
#include "engine/scene/object.h"

namespace engine {

// Compares instead of waiting to be told: a sphere's radius, for one, is a plain public field, so
// no setter could mark the collider dirty.
void PhysicsWorld::pollColliderChanges() {
    for (Collider* collider : colliders_) {
        const Collider::Registration& reg = collider->reg_;
        if (collider->geometryKey() != reg.geometry || collider->center != reg.center ||
            collider->isTrigger != reg.trigger || collider->worldScale() != reg.scale) {
            markDirty(*collider);
        }
    }
}

void PhysicsWorld::pushMovedObjects() {
    for (RigidBody* body : bodies_) {
        RigidBody::Registration& reg = body->reg_;
        const Pose pose = objectPose(body->transform());
        if (pose.position == reg.syncedPosition && pose.rotation == reg.syncedRotation) continue;
        // A kinematic body moves there during the next step (Bullet derives its velocity); a
        // dynamic one is teleported and keeps its velocity.
        const btTransform frame = bodyFrame(pose, reg.centerOfMass, reg.frameRotation);
        btRigidBody& b = *reg.body;
        b.setWorldTransform(frame);
        if (!body->kinematic_) {
            // Bullet keeps a second transform for interpolating between steps; left behind, it
            // would still start from the old spot.
            b.setInterpolationWorldTransform(frame);
            // A sleeping body is not simulated, so one teleported into the air would hang there.
            b.activate(true);
        }
        bullet_->world.updateSingleAabb(&b);
        reg.syncedPosition = pose.position;
        reg.syncedRotation = pose.rotation;
    }
    // Static colliders and triggers follow their objects.
    for (Collider* collider : colliders_) {
        Collider::Registration& reg = collider->reg_;
        if (!reg.object) continue;
        const Pose pose = objectPose(collider->transform());
        if (pose.position == reg.syncedPosition && pose.rotation == reg.syncedRotation) continue;
        // Only position and rotation are compared above; an edited centre or scale is left to
        // pollColliderChanges.
        reg.object->setWorldTransform(
            bullet::toBt(collider->worldRotation(), collider->worldCenter()));
        bullet_->world.updateSingleAabb(reg.object.get());
        reg.syncedPosition = pose.position;
        reg.syncedRotation = pose.rotation;
        // Moving a trigger, or a collider that belongs to a body, does not change the static
        // geometry.
        if (!reg.body && !reg.trigger) ++staticRevision_;
    }
}

void PhysicsWorld::pullBodyPlacements() {
    for (RigidBody* body : bodies_) {
        if (body->kinematic_) continue;
        RigidBody::Registration& reg = body->reg_;
        const bool active = reg.body->isActive();
        // A body active in step 5 and asleep in step 6 still passes in step 6, because moving is
        // true; that pass clears it, and step 7 skips the body.
        if (!active && !reg.moving) continue;
        reg.moving = active;
        const Pose pose =
            objectPoseOfFrame(reg.body->getWorldTransform(), reg.centerOfMass, reg.frameRotation);
        Transform& transform = body->transform();
        transform.setPositionAndRotation(pose.position, pose.rotation);
        // What the transform holds now (rounded through a parent, normalised).
        const Pose written = objectPose(transform);
        // Storing pose instead could differ in the last bits, and the exact comparison in
        // pushMovedObjects would then teleport and wake the body.
        reg.syncedPosition = written.position;
        reg.syncedRotation = written.rotation;
    }
}

void PhysicsWorld::collectTriggerContacts() {
    // The collider of a collision object at a contact; a body's shape tells its part by index.
    const auto colliderAt = [](const btCollisionObject& object, int part) -> Collider* {
        // The tag says what the untyped user pointer holds: a Collider when it matches, otherwise
        // a RigidBody. Tag and pointer must be set together.
        if (object.getUserIndex() == kColliderTag) {
            return static_cast<Collider*>(object.getUserPointer());
        }
        const auto& colliders =
            static_cast<const RigidBody*>(object.getUserPointer())->reg_.colliders;
        if (colliders.empty()) return nullptr;
        // A lone collider's shape is used without a compound, so the index need not name a part.
        // With three colliders, part 2 gives the third and part -1 the first.
        if (part < 0 || static_cast<std::size_t>(part) >= colliders.size())
            return colliders.front();
        return colliders[static_cast<std::size_t>(part)];
    };
    btCollisionDispatcher& dispatcher = bullet_->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject& a = *manifold.getBody0();
        const btCollisionObject& b = *manifold.getBody1();
        // Two solids make an ordinary collision; one side without contact response is enough to go
        // on.
        if (a.hasContactResponse() && b.hasContactResponse()) continue;
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            // Real contact: touching or overlapping, not just near.
            if (point.getDistance() > 0.0f) continue;
            Collider* first = colliderAt(a, point.m_index0);
            Collider* second = colliderAt(b, point.m_index1);
            if (first && second) {
                // A pair is reported once per touching point; finishStep removes the repeats.
                contacts_->touch(*first, first->reg_.serial, *second, second->reg_.serial);
            }
        }
    }
}

}  // namespace engine
