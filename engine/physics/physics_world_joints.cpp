/*
 * Turns listed joints into Bullet constraints once their bodies are registered, and takes them out
 * again. A joint without a constraint is waiting, and makeWaitingJoints() tries it at every sync.
 * Releasing clears only the joint's reg_ and leaves it in joints_, so a joint released by a body's
 * shape rebuild is made anew in the body's new frame.
 */
#include "engine/physics/bullet_math.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_bullet.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"

#include <fmt/format.h>
#include <glm/gtx/quaternion.hpp>

#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// Bullet's cone twist needs spans below a half turn.
constexpr float kWidestLimit = 179.0f;

}  // namespace

void PhysicsWorld::makeWaitingJoints() {
    for (Joint* joint : joints_) {
        if (joint->reg_.constraint) continue;
        Object& own = joint->object();
        RigidBody* body = own.getComponent<RigidBody>();
        if (!body) {
            throw std::invalid_argument(
                fmt::format("joint on '{}' needs a RigidBody on the same object", own.name()));
        }
        // The isfinite tests also catch NaN, which would pass a plain comparison with 0.
        if (!std::isfinite(joint->swingLimit) || joint->swingLimit < 0.0f ||
            !std::isfinite(joint->twistLimit) || joint->twistLimit < 0.0f) {
            throw std::invalid_argument(fmt::format(
                "joint on '{}': swing limit {} and twist limit {} need finite degrees of 0 or more",
                own.name(), joint->swingLimit, joint->twistLimit));
        }
        RigidBody* connected = joint->connectedBody.get();
        // Waits until both bodies are in Bullet.
        if (!body->reg_.body || body->reg_.world != this) continue;
        // Not an error: the joint stays without a constraint and is tried again at the next sync.
        if (connected && (!connected->reg_.body || connected->reg_.world != this)) continue;

        const Transform& t = joint->transform();
        // A zero axis cannot be normalized, so the object's right direction takes its place.
        const Vec3 axis = glm::dot(joint->axis, joint->axis) > 0.0f
                              ? glm::normalize(t.rotation() * joint->axis)
                              : t.rotation() * kRight;
        // The joint frame's x axis lies along the joint axis, because Bullet's cone twist measures
        // twist about x.
        const btTransform world =
            bullet::toBt(glm::rotation(kRight, axis), t.transformPoint(joint->anchor));
        btRigidBody& a = *body->reg_.body;
        // The shared world frame as seen from the body: for an unturned body at x = 2 and an
        // anchor at x = 5, the origin is x = 3.
        const btTransform inA = a.getWorldTransform().inverse() * world;
        std::unique_ptr<btTypedConstraint> constraint;
        // With both limits at 180 or more nothing is restricted, so a plain ball joint does. Swing
        // 180 with twist 45 still takes the cone, with swing cut to 179.
        if (joint->swingLimit >= 180.0f && joint->twistLimit >= 180.0f) {
            if (connected) {
                btRigidBody& b = *connected->reg_.body;
                const btTransform inB = b.getWorldTransform().inverse() * world;
                constraint = std::make_unique<btPoint2PointConstraint>(a, b, inA.getOrigin(),
                                                                       inB.getOrigin());
            } else {
                constraint = std::make_unique<btPoint2PointConstraint>(a, inA.getOrigin());
            }
        } else {
            std::unique_ptr<btConeTwistConstraint> cone;
            if (connected) {
                btRigidBody& b = *connected->reg_.body;
                cone = std::make_unique<btConeTwistConstraint>(
                    a, b, inA, b.getWorldTransform().inverse() * world);
            } else {
                cone = std::make_unique<btConeTwistConstraint>(a, inA);
            }
            const float swing = glm::radians(std::min(joint->swingLimit, kWidestLimit));
            cone->setLimit(swing, swing, glm::radians(std::min(joint->twistLimit, kWidestLimit)));
            constraint = std::move(cone);
        }
        // Bullet's flag means the opposite: true switches off collision between the linked bodies.
        bullet_->world.addConstraint(constraint.get(), !joint->enableCollision);
        a.activate(true);
        // The stored bodies are what releaseJoints() searches by when either one leaves or changes
        // its frame.
        joint->reg_ = {std::move(constraint), body, connected};
    }
}

void PhysicsWorld::releaseJoint(Joint& joint) {
    if (!joint.reg_.constraint) return;
    bullet_->world.removeConstraint(joint.reg_.constraint.get());
    joint.reg_ = {};
}

void PhysicsWorld::releaseJoints(const RigidBody& body) {
    for (Joint* joint : joints_) {
        if (joint->reg_.body == &body || joint->reg_.connected == &body) releaseJoint(*joint);
    }
}

}  // namespace engine
