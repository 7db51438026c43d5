/*
 * Keeps a body's settings in the component and passes them to Bullet while a Bullet body exists.
 * Mass, gravity, kinematic and freeze changes go through the world's readdBody, while friction and
 * velocities are set directly. Velocity setters, forces and wakeUp reach the body through
 * liveBody, which syncs the world first when the registration is absent or stale.
 */
#include "engine/physics/rigid_body.h"

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_bullet.h"
#include "engine/physics/world_shapes.h"
#include "engine/scene/object.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// A NaN handed to Bullet would spread into the body's velocity and placement, so callers check
// before they store or apply anything.
void checkFinite(const RigidBody& body, const char* what, Vec3 value) {
    if (!allFinite(value)) {
        throw std::invalid_argument(
            fmt::format("{} ({}, {}, {}) for the body of '{}' is not finite", what, value.x,
                        value.y, value.z, body.object().name()));
    }
}

}  // namespace

RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

void RigidBody::awake() {
    PhysicsWorld::of(scene());
}

void RigidBody::setMass(float kilograms) {
    // Zero is refused too, because Bullet takes a mass of 0 to mean an immovable body.
    if (!std::isfinite(kilograms) || kilograms <= 0.0f) {
        throw std::invalid_argument(
            fmt::format("mass {} for the body of '{}' must be positive and finite", kilograms,
                        object().name()));
    }
    mass_ = kilograms;
    if (reg_.body) reg_.world->readdBody(*this);
}

void RigidBody::setUseGravity(bool enabled) {
    if (useGravity_ == enabled) return;
    useGravity_ = enabled;
    if (reg_.body) reg_.world->readdBody(*this);
}

void RigidBody::setKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    // A body handed back to physics starts at rest: the speed of its scripted moves is no push.
    if (!kinematic) {
        // Both copies of the velocity are cleared: this one answers velocity() while no Bullet
        // body exists, the one below while it does.
        velocity_ = Vec3{0.0f};
        angularVelocity_ = Vec3{0.0f};
    }
    if (!reg_.body) return;
    if (!kinematic) {
        reg_.body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        reg_.body->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    }
    reg_.world->readdBody(*this);
}

void RigidBody::setFreezeRotation(bool frozen) {
    if (freezeRotation_ == frozen) return;
    freezeRotation_ = frozen;
    if (reg_.body) reg_.world->readdBody(*this);
}

void RigidBody::setFriction(float grip) {
    // Negating the range also rejects NaN, which fails both comparisons.
    if (!(grip >= 0.0f && grip <= 1.0f)) {
        throw std::invalid_argument(fmt::format(
            "rigid body on '{}': friction {} is not between 0 and 1", object().name(), grip));
    }
    friction_ = grip;
    if (reg_.body) reg_.body->setFriction(grip);
}

// Walks from the object up to the root. A disabled body is passed over, so the object then moves
// with the next live one above.
RigidBody* RigidBody::movingWith(const Transform& transform) {
    for (const Transform* t = &transform; t; t = t->parent()) {
        for (RigidBody* body : t->object().getComponents<RigidBody>()) {
            if (body->isActiveAndEnabled()) return body;
        }
    }
    return nullptr;
}

Vec3 RigidBody::velocity() const {
    return reg_.body ? bullet::toVec3(reg_.body->getLinearVelocity()) : velocity_;
}

void RigidBody::setVelocity(Vec3 metresPerSecond) {
    checkFinite(*this, "velocity", metresPerSecond);
    // Stored before liveBody is asked, so a body that is not live still keeps the value.
    velocity_ = metresPerSecond;
    if (btRigidBody* body = liveBody()) {
        body->setLinearVelocity(bullet::toBt(metresPerSecond));
        body->activate(true);
    }
}

Vec3 RigidBody::angularVelocity() const {
    return reg_.body ? bullet::toVec3(reg_.body->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 radiansPerSecond) {
    checkFinite(*this, "angular velocity", radiansPerSecond);
    // The check above comes first, so a non-finite value throws even when rotation is frozen.
    if (freezeRotation_) return;
    angularVelocity_ = radiansPerSecond;
    if (btRigidBody* body = liveBody()) {
        body->setAngularVelocity(bullet::toBt(radiansPerSecond));
        body->activate(true);
    }
}

void RigidBody::addForce(Vec3 force, ForceMode mode) {
    checkFinite(*this, "force", force);
    if (kinematic_) return;
    btRigidBody* body = liveBody();
    if (!body) return;
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(bullet::toBt(force));
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass again: 3 m/s² on a 2 kg body becomes 6 N, which
            // accelerates it by 3.
            body->applyCentralForce(bullet::toBt(force * mass_));
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(bullet::toBt(force));
            break;
        case ForceMode::VelocityChange:
            body->setLinearVelocity(body->getLinearVelocity() + bullet::toBt(force));
            break;
    }
    // Bullet's apply calls do not wake a sleeping body, which would otherwise ignore the push.
    body->activate(true);
}

void RigidBody::addExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    checkFinite(*this, "explosion centre", centre);
    const Vec3 target = worldCenterOfMass();
    const float distance = glm::distance(target, centre);
    // Negated so that a NaN distance or radius returns too. A radius of 0 never gets past this,
    // which keeps the division below from dividing by zero.
    if (!(distance < radius)) return;
    // Lowering the centre only tilts the direction; the falloff still uses the distance to the
    // real centre.
    const Vec3 away = target - (centre - kUp * upwardsModifier);
    // Normalising a zero vector would give NaN, hence the fallback to straight up.
    const Vec3 direction = glm::dot(away, away) > 0.0f ? glm::normalize(away) : kUp;
    // With force 100, radius 10 and a body 4 away, the push is 100 * (1 - 0.4) = 60.
    addForce(direction * (force * (1.0f - distance / radius)), mode);
}

bool RigidBody::isSleeping() const {
    return reg_.body && reg_.body->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::wakeUp() {
    if (btRigidBody* body = liveBody()) body->activate(true);
}

Vec3 RigidBody::worldCenterOfMass() const {
    const Pose pose = objectPose(transform());
    // The offset is already in world units, so it is rotated but not scaled.
    return pose.position + pose.rotation * reg_.centerOfMass;
}

btRigidBody* RigidBody::liveBody() {
    if (!isActiveAndEnabled()) return nullptr;
    // The sync may create or replace the Bullet body, so the pointer is read afterwards and
    // callers fetch it anew for each operation.
    if (!reg_.body || reg_.shapeDirty || reg_.dirty) PhysicsWorld::of(scene()).sync();
    return reg_.body.get();
}

}  // namespace engine
