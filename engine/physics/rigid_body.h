#pragma once
// RigidBody: moves its object by physics. The solid colliders on its object and below it (down
// to the next body) make up its shape; its trigger colliders ride along with it.
//
// A dynamic body moves its object's transform after every physics step; moving the transform
// yourself teleports the body. A kinematic body is not moved by physics: it follows its
// object's transform (a navigation agent or a script moves it) and pushes dynamic bodies aside.
// Switching between the two is allowed at any time, in both directions.
//
// Forces added between two physics steps act during the next step (ForceMode::Force and
// Acceleration act over the whole step; Impulse and VelocityChange change the velocity at once).
// Any force, impulse or velocity set wakes a sleeping body. A body that is not live (disabled or
// on an inactive object) keeps its mass, flags and velocity but ignores forces.
//
// "Velocity equals zero" in the game's sense is engine::approxEqual(velocity(), Vec3{0}): a
// squared difference below kVectorEpsilonSquared. A body at rest is put to sleep by the world,
// and a sleeping body's velocity is exactly zero.

#include "engine/math/math.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class btRigidBody;
class btCollisionShape;
class btCompoundShape;

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode : std::uint8_t {
    Force,           // newtons, over the next step (mass matters)
    Acceleration,    // metres per second squared, over the next step (mass does not matter)
    Impulse,         // newton seconds, at once (mass matters)
    VelocityChange,  // metres per second, at once (mass does not matter)
};

class RigidBody : public Component {
  public:
    RigidBody();
    ~RigidBody() override;

    float mass() const { return mass_; }
    // Throws std::invalid_argument naming the object unless the mass is positive and finite.
    void setMass(float kilograms);

    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool enabled);

    bool isKinematic() const { return kinematic_; }
    // Turning kinematic off hands the body to physics at rest, where its transform is.
    void setKinematic(bool kinematic);

    // Keeps the body upright: physics never turns it and angular velocities are ignored
    // (characters).
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool frozen);

    // Metres per second. A kinematic body's velocity is the one of its last move.
    Vec3 velocity() const;
    void setVelocity(Vec3 metresPerSecond);
    // Radians per second about the world axes.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 radiansPerSecond);

    // Pushes through the centre of mass. Kinematic bodies ignore forces.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // A push of `force` along the direction from the centre (moved down by `upwardsModifier`,
    // which makes bodies lift) to the body's centre of mass, scaled down linearly with the
    // distance from `centre` and zero at and beyond `radius`. A body at the centre itself is
    // pushed straight up.
    void addExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void wakeUp();

    // How much the body's surface grips what it rubs against (0 to 1; Bullet multiplies the
    // two surfaces' values). 0 lets a character slide along walls and round pillars.
    float friction() const { return friction_; }
    // Throws std::invalid_argument naming the object for a value outside [0, 1].
    void setFriction(float grip);
    static constexpr float kDefaultFriction = 0.6f;

    // The body an object moves with: the nearest live RigidBody on it or above it, if any.
    static RigidBody* movingWith(const Transform& transform);

    // The solid colliders that make up the body's shape (as of the world's last sync).
    std::span<Collider* const> colliders() const { return reg_.colliders; }

    // The centre of the body's solid colliders in the world (its object's position when it has
    // none).
    Vec3 worldCenterOfMass() const;

    void awake() override;

  private:
    friend class PhysicsWorld;

    // The Bullet body, brought up to date first when the body went live or changed since the
    // world's last sync; nullptr while the body is not live.
    btRigidBody* liveBody();

    // Bullet side, owned by the world while the body is registered.
    struct Registration {
        PhysicsWorld* world = nullptr;
        std::unique_ptr<btRigidBody> body;
        // The shape Bullet simulates: the only collider's own shape, a compound of several, or
        // an empty shape when the body has no solid collider.
        std::unique_ptr<btCollisionShape> ownShape;  // empty or compound, when the body owns it
        std::vector<Collider*> colliders;            // solid colliders in its shape
        // Centre of mass in the object's frame (object rotation, world units), and the turn of
        // the body frame against the object's.
        Vec3 centerOfMass{0.0f};
        Quat frameRotation{1.0f, 0.0f, 0.0f, 0.0f};
        // The placement last written to or read from the object, to notice teleports.
        Vec3 syncedPosition{0.0f};
        Quat syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
        int listIndex = -1;
        bool dirty = false;
        bool shapeDirty = false;
        // Moved in the last step: its placement is written once more after it falls asleep.
        bool moving = false;
    };

    float mass_ = 1.0f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool freezeRotation_ = false;
    float friction_ = kDefaultFriction;
    // Kept while no Bullet body exists.
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    Registration reg_;
};

}  // namespace engine
