/*
 * Runs rigid bodies through the physics step and compares their motion with simple mechanics. The
 * tests cover gravity, switching between kinematic and dynamic, forces and explosions, sleep,
 * teleports, frozen rotation, bodies made of several colliders, friction and refused values. Most
 * work the same way: place a body, set it up, take a counted number of steps of 0.02 s and read
 * back velocity or position. The last one plays a whole knockback, in which a routine lends a
 * kinematic body to the simulation and takes it back once it rests.
 */
#include "physics_scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::testing {
namespace {

// A float copy of the scene's step, to keep the expected values in the same type as the
// velocities.
constexpr float kStep = static_cast<float>(PhysicsScene::kStep);

TEST(RigidBody, FallsUnderGravityOnlyWhenItIsOn) {
    PhysicsScene s;
    RigidBody& falling = s.ball("falling", {0.0f, 10.0f, 0.0f}, 0.5f, true);
    RigidBody& floating = s.ball("floating", {5.0f, 10.0f, 0.0f}, 0.5f, false);
    s.steps(50);  // 1 s
    EXPECT_NEAR(falling.velocity().y, -9.81f, 0.01f);
    // The exact fall is 4.905 m. Integrating in steps gives a slightly different figure: updating
    // the velocity before the position, for one, gives about 5.0 m, which the tolerance allows
    // for.
    EXPECT_NEAR(falling.object().transform().position().y, 10.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_EQ(floating.object().transform().position(), (Vec3{5.0f, 10.0f, 0.0f}));
    falling.setUseGravity(false);
    const float speed = falling.velocity().y;
    s.steps(5);
    // With gravity off the body keeps the speed it has; nothing may slow it down.
    EXPECT_FLOAT_EQ(falling.velocity().y, speed);
}

TEST(RigidBody, KinematicSwitchesBothWays) {
    PhysicsScene s;
    RigidBody& body = s.ball("body", {0.0f, 5.0f, 0.0f}, 0.5f, true);
    body.setKinematic(true);
    s.steps(10);
    EXPECT_EQ(body.object().transform().position(), (Vec3{0.0f, 5.0f, 0.0f}));
    // Kinematic: follows its transform.
    body.object().transform().setPosition({2.0f, 5.0f, 0.0f});
    s.steps(1);
    // A kinematic body takes its velocity from how far its transform moved: 2 m in 0.02 s is 100
    // m/s.
    EXPECT_NEAR(body.velocity().x, 2.0f / kStep, 1e-2f);
    EXPECT_EQ(body.object().transform().position(), (Vec3{2.0f, 5.0f, 0.0f}));
    EXPECT_NEAR(body.worldCenterOfMass().x, 2.0f, 1e-6f);
    // Dynamic: falls from where the transform put it, starting at rest.
    body.setKinematic(false);
    // The 100 m/s from the move must not carry over, or the body would shoot off sideways as soon
    // as it is released.
    EXPECT_EQ(body.velocity(), Vec3{0.0f});
    s.steps(10);
    // Free fall for 0.2 s is about 0.2 m, well beyond this limit.
    EXPECT_LT(body.object().transform().position().y, 5.0f - 0.05f);
    EXPECT_NEAR(body.object().transform().position().x, 2.0f, 1e-4f);
    // Kinematic again: stays put.
    body.setKinematic(true);
    const Vec3 held = body.object().transform().position();
    s.steps(10);
    EXPECT_EQ(body.object().transform().position(), held);
}

TEST(RigidBody, KinematicBodyPushesADynamicOneAside) {
    PhysicsScene s;
    RigidBody& ball = s.ball("ball", {0.0f, 0.0f, 0.0f});
    // Both balls have a radius of 0.5, so they touch once the centres are 1 m apart. The pusher
    // starts 1.2 m away and moves 20 x 0.05 = 1 m in all, ending at x = -0.2.
    RigidBody& pusher = s.ball("pusher", {-1.2f, 0.0f, 0.0f});
    pusher.setKinematic(true);
    for (int i = 0; i < 20; ++i) {
        pusher.object().transform().translate({0.05f, 0.0f, 0.0f});
        s.steps(1);
    }
    // Without any overlap the ball would be at 0.8 or further; the lower limit leaves room for
    // some give in the contact.
    EXPECT_GT(ball.object().transform().position().x, 0.5f);
    // Being kinematic, the pusher ends where its transform was put, unmoved by the contact.
    EXPECT_NEAR(pusher.object().transform().position().x, -0.2f, 1e-4f);
}

struct ExplosionCase {
    const char* name;
    Vec3 body;
    // Lowers the centre for the direction of the push only, not for the fading. In the "lifted"
    // case the strength still follows the true distance of 1 m, 100 x 0.8 x 0.02 = 1.6 m/s, split
    // evenly between x and y. Measuring from the lowered centre, 1.41 m away, would give only
    // about 1.43.
    float upwardsModifier;
    Vec3 expectedVelocity;  // after one step of force 100 (radius 5, mass 1)
};

class Explosion : public ::testing::TestWithParam<ExplosionCase> {};

TEST_P(Explosion, PushesAwayFromTheCentreFadingLinearlyToTheRadius) {
    const ExplosionCase& c = GetParam();
    PhysicsScene s;
    RigidBody& body = s.ball("body", c.body);
    s.steps(1);
    body.addExplosionForce(100.0f, {0.0f, 0.0f, 0.0f}, 5.0f, c.upwardsModifier);
    // The force takes effect in this step, so the velocity is read after it.
    s.steps(1);
    const Vec3 v = body.velocity();
    EXPECT_NEAR(v.x, c.expectedVelocity.x, 1e-3f) << c.name;
    EXPECT_NEAR(v.y, c.expectedVelocity.y, 1e-3f) << c.name;
    EXPECT_NEAR(v.z, c.expectedVelocity.z, 1e-3f) << c.name;
}

// Speed after one step: 100 N x (1 - d / 5) x 0.02 s / 1 kg.
INSTANTIATE_TEST_SUITE_P(
    RigidBody, Explosion,
    ::testing::Values(ExplosionCase{"near", {1.0f, 0.0f, 0.0f}, 0.0f, {1.6f, 0.0f, 0.0f}},
                      ExplosionCase{"half way", {0.0f, 0.0f, -2.5f}, 0.0f, {0.0f, 0.0f, -1.0f}},
                      ExplosionCase{"at the radius", {5.0f, 0.0f, 0.0f}, 0.0f, {0.0f, 0.0f, 0.0f}},
                      ExplosionCase{"beyond", {0.0f, 7.0f, 0.0f}, 0.0f, {0.0f, 0.0f, 0.0f}},
                      // The centre moved 1 down: the push rises at 45 degrees.
                      ExplosionCase{"lifted",
                                    {1.0f, 0.0f, 0.0f},
                                    1.0f,
                                    {1.6f * 0.70710677f, 1.6f * 0.70710677f, 0.0f}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "half way" becomes
        // "half_way".
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(RigidBody, ForceActsOverOneStepAndImpulseAtOnce) {
    PhysicsScene s;
    RigidBody& body = s.ball("body", {0.0f, 0.0f, 0.0f});
    body.setMass(2.0f);
    s.steps(1);
    body.addForce({10.0f, 0.0f, 0.0f});
    // A force is only stored here; the velocity changes in the next step, to 10 x 0.02 / 2 = 0.1
    // m/s.
    EXPECT_EQ(body.velocity(), Vec3{0.0f});
    s.steps(1);
    EXPECT_NEAR(body.velocity().x, 10.0f * kStep / 2.0f, 1e-5f);
    s.steps(1);  // the force does not last
    EXPECT_NEAR(body.velocity().x, 10.0f * kStep / 2.0f, 1e-5f);
    body.addForce({0.0f, 0.0f, 4.0f}, ForceMode::Impulse);
    // An impulse is divided by the mass but does not wait for a step: 4 / 2 = 2 m/s at once.
    EXPECT_NEAR(body.velocity().z, 2.0f, 1e-5f);
    body.addForce({0.0f, 3.0f, 0.0f}, ForceMode::VelocityChange);
    // A velocity change ignores the mass of 2 and also applies at once.
    EXPECT_NEAR(body.velocity().y, 3.0f, 1e-5f);
    body.setVelocity(Vec3{0.0f});
    // An acceleration ignores the mass too, but acts over a step like a force: 5 x 0.02 = 0.1 m/s.
    body.addForce({0.0f, 5.0f, 0.0f}, ForceMode::Acceleration);
    s.steps(1);
    EXPECT_NEAR(body.velocity().y, 5.0f * kStep, 1e-5f);
}

TEST(RigidBody, ComesToRestAsleepWithZeroVelocityAndAnyForceWakesIt) {
    PhysicsScene s;
    s.floor();
    RigidBody& body = s.ball("body", {0.0f, 0.6f, 0.0f}, 0.5f, true);
    // Makes the ball slide instead of roll, so friction with the floor brings it to a halt.
    body.setFreezeRotation(true);
    body.setVelocity({2.0f, 0.0f, 0.0f});
    int steps = 0;
    // The limit of 500 steps, 10 s, turns a body that never sleeps into a failure instead of an
    // endless loop.
    while (!body.isSleeping() && steps < 500) {
        s.steps(1);
        ++steps;
    }
    ASSERT_TRUE(body.isSleeping()) << "still moving at " << body.velocity().x;
    EXPECT_TRUE(approxEqual(body.velocity(), Vec3{0.0f}));
    EXPECT_NEAR(body.object().transform().position().y, 0.5f, 0.02f);
    // Set off half a metre to the left of the centre, which pushes the ball towards +X.
    body.addExplosionForce(2000.0f, body.worldCenterOfMass() - Vec3{0.5f, 0.0f, 0.0f}, 5.0f);
    // Checked before the next step: adding the force is itself enough to wake the body.
    EXPECT_FALSE(body.isSleeping());
    s.steps(1);
    EXPECT_GT(body.velocity().x, 1.0f);
}

TEST(RigidBody, MovingTheTransformTeleportsADynamicBody) {
    PhysicsScene s;
    RigidBody& body = s.ball("body", {0.0f, 0.0f, 0.0f});
    body.setVelocity({1.0f, 0.0f, 0.0f});
    s.steps(5);
    body.object().transform().setPosition({10.0f, 3.0f, 0.0f});
    s.steps(1);
    // The jump changes the place but not the velocity, so the step adds 1 m/s x 0.02 s to the new
    // x. A kinematic body would have turned the same jump into speed.
    EXPECT_NEAR(body.object().transform().position().x, 10.0f + kStep, 1e-4f);
    EXPECT_NEAR(body.object().transform().position().y, 3.0f, 1e-5f);
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5f);
}

TEST(RigidBody, FrozenRotationKeepsTheBodyUpright) {
    PhysicsScene s;
    s.floor();
    Object& crate = s.box("crate", {0.0f, 0.5f, 0.0f}, Vec3{1.0f});
    RigidBody& body = crate.addComponent<RigidBody>();
    body.setFreezeRotation(true);
    // Left free, this spin would turn the crate by up to 2 radians in the 0.4 s that follow.
    body.setAngularVelocity({0.0f, 0.0f, 5.0f});
    s.steps(20);
    EXPECT_EQ(body.angularVelocity(), Vec3{0.0f});
    EXPECT_LT(angleBetween(crate.transform().rotation(), kIdentity), 1e-3f);
}

TEST(RigidBody, SeveralCollidersMakeOneBodyAroundTheirCentre) {
    PhysicsScene s;
    Object& dumbbell = s.object("dumbbell", {0.0f, 0.0f, 0.0f});
    Object& left = s.object("left", {-1.0f, 0.0f, 0.0f}, &dumbbell);
    Object& right = s.object("right", {3.0f, 0.0f, 0.0f}, &dumbbell);
    left.addComponent<SphereCollider>();
    right.addComponent<SphereCollider>();
    RigidBody& body = dumbbell.addComponent<RigidBody>();
    body.setUseGravity(false);
    // Gathers the child colliders into the body without moving anything. Two equal balls at x = -1
    // and x = 3 balance at x = 1, not at the object's own origin.
    s.world.sync();
    EXPECT_NEAR(body.worldCenterOfMass().x, 1.0f, 1e-5f);
    // Spinning about its centre keeps the centre still and swings the parts around it.
    body.setAngularVelocity({0.0f, 1.0f, 0.0f});
    s.steps(25);
    EXPECT_NEAR(body.worldCenterOfMass().x, 1.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(left.transform().position(), right.transform().position()), 4.0f,
                1e-3f);
    // The left ball is 2 m from the centre, and 0.5 s at 1 radian per second swings it out by 2 x
    // sin 0.5 = 0.96 m.
    EXPECT_GT(std::abs(left.transform().position().z), 0.5f);
}

TEST(RigidBody, RemovingTheBodyAndItsSolidShapeLeavesAStaticPickup) {
    PhysicsScene s;
    s.floor();
    // An item drop: a body with a box and a pickup trigger, falling onto the floor.
    Object& drop = s.box("drop", {0.0f, 2.0f, 0.0f}, Vec3{0.5f});
    auto& pickup = drop.addComponent<SphereCollider>();
    pickup.radius = 1.0f;
    pickup.isTrigger = true;
    RigidBody& body = drop.addComponent<RigidBody>();
    TriggerLog& log = s.log(drop);
    s.steps(100);
    // The trigger rides on the body (it never meets the body's own box) and touched the floor.
    EXPECT_EQ(log.entries, std::vector<std::string>{"floor"});
    EXPECT_TRUE(approxEqual(body.velocity(), Vec3{0.0f}));
    s.scene.destroy(body);
    s.scene.destroy(*drop.getComponent<BoxCollider>());
    s.steps(10);
    // The box had half a height of 0.25, so the drop came to rest there; without a body it no
    // longer falls, although its solid shape is gone.
    EXPECT_NEAR(drop.transform().position().y, 0.25f, 0.02f);
    EXPECT_EQ(s.world.colliders().size(), 2u);  // the floor and the pickup
    // The pickup still reports the player walking in.
    RigidBody& player = s.ball("player", {3.0f, 1.0f, 0.0f});
    // In 20 steps the player covers 2 m, from x = 3 to x = 1. That brings its centre within 1.25 m
    // of the pickup's, less than the two radii together, 1 + 0.5.
    player.setVelocity({-5.0f, 0.0f, 0.0f});
    s.steps(20);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"floor", "player"}));
}

// A character capsule steered diagonally into a wall, its velocity set every step as the
// player's movement does: how far it gets along the wall in one second depends on its grip.
TEST(RigidBody, AFrictionlessCharacterSlidesAlongAWallItIsSteeredInto) {
    struct Case {
        float friction;
        float leastTravel;
        float mostTravel;
    };
    // Three metres is the whole way at 3 m/s for one second. Without friction nearly all of it is
    // left; with the default friction the pressure against the wall must cost at least 0.6 m.
    for (const Case& c : {Case{0.0f, 2.8f, 3.1f}, Case{RigidBody::kDefaultFriction, 0.0f, 2.4f}}) {
        SCOPED_TRACE("friction " + std::to_string(c.friction));
        PhysicsScene s;
        s.floor();
        // Centred on z = 1 and 0.5 thick, so its near face is at z = 0.75.
        s.box("wall", {0.0f, 1.0f, 1.0f}, {40.0f, 2.0f, 0.5f});
        Object& character = s.object("character", {0.0f, 0.9f, 0.0f});
        auto& capsule = character.addComponent<CapsuleCollider>();
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        auto& body = character.addComponent<RigidBody>();
        body.setFreezeRotation(true);
        body.setFriction(c.friction);
        s.steps(5);  // settle on the floor
        const float start = character.transform().position().x;
        for (int i = 0; i < 50; ++i) {
            // Renewed before each step, since the wall takes away the part that points into it.
            body.setVelocity({3.0f, 0.0f, 3.0f});
            s.steps(1);
        }
        const Vec3 end = character.transform().position();
        EXPECT_GE(end.x - start, c.leastTravel);
        EXPECT_LE(end.x - start, c.mostTravel);
        // A capsule of radius 0.4 touching the wall has its centre at z = 0.35; 5 cm of overlap is
        // allowed.
        EXPECT_LT(end.z, 0.75f - 0.4f + 0.05f) << "the wall holds";
    }
}

TEST(RigidBody, RejectsBadValuesNamingTheObject) {
    PhysicsScene s;
    RigidBody& body = s.ball("crate", {0.0f, 0.0f, 0.0f});
    EXPECT_THROW(body.setFriction(-0.1f), std::invalid_argument);
    EXPECT_THROW(body.setFriction(std::nanf("")), std::invalid_argument);
    // Zero is refused for the mass but not for friction, where it is a useful value, as the
    // character above shows.
    EXPECT_THROW(body.setMass(0.0f), std::invalid_argument);
    EXPECT_THROW(body.setMass(std::nanf("")), std::invalid_argument);
    try {
        body.setVelocity({std::nanf(""), 0.0f, 0.0f});
        FAIL() << "a NaN velocity was taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("'crate'"), std::string::npos) << e.what();
    }
}

// The knockback of an enemy as the game runs it: hand the body to physics, push it with an
// explosion force, wait until it is at rest, take it back.
class Knockback : public Behaviour {
  public:
    bool done = false;
    double restedAt = 0.0;
    // The position is taken by value because the routine outlives the call that starts it; a
    // reference to the caller's temporary would dangle after the first wait.
    Routine knock(Vec3 from) {
        RigidBody& body = *getComponent<RigidBody>();
        // Has to come before the push, while the body is handed over at rest.
        body.setKinematic(false);
        body.addExplosionForce(2000.0f, from, 5.0f);
        // The push shows in the velocity only after a physics step. The wait therefore depends on
        // the condition first being tested after that step; tested at once, it would find the body
        // still at rest and end the knockback before it began. The body must stay alive until the
        // wait is over, as it is held by reference.
        co_await until([&body] { return approxEqual(body.velocity(), Vec3{0.0f}); });
        // Gives the object back to its transform; from here on physics no longer moves it.
        body.setKinematic(true);
        restedAt = runtime().time().time();
        done = true;
    }
};

TEST(RigidBody, KnockedBackBodyComesToRestAndIsHandedBack) {
    PhysicsScene s;
    s.floor();
    // The capsule is 2 m high, so a centre at y = 1 puts its foot on the floor.
    Object& enemy = s.object("enemy", {0.0f, 1.0f, 0.0f});
    auto& capsule = enemy.addComponent<CapsuleCollider>();
    capsule.height = 2.0f;
    RigidBody& body = enemy.addComponent<RigidBody>();
    body.setMass(50.0f);
    body.setFreezeRotation(true);
    body.setKinematic(true);
    auto& knockback = enemy.addComponent<Knockback>();
    s.steps(5);
    knockback.startRoutine(knockback.knock({-0.5f, 1.0f, 0.0f}));
    s.steps(1);
    EXPECT_GT(body.velocity().x, 0.5f);  // 2000 N x 0.9 x 0.02 s / 50 kg = 0.72 m/s
    // Stops as soon as the routine reports back, or after 500 steps, which the next line treats as
    // a failure.
    for (int i = 0; i < 500 && !knockback.done; ++i)
        s.steps(1);
    ASSERT_TRUE(knockback.done);
    // Game time since the start of the scene, so it includes the five steps before the knock.
    EXPECT_LT(knockback.restedAt, 3.0);
    EXPECT_TRUE(body.isKinematic());
    const Vec3 rest = enemy.transform().position();
    EXPECT_GT(rest.x, 0.02f);
    EXPECT_NEAR(rest.y, 1.0f, 0.02f);
    s.steps(20);  // kinematic again: it stays
    // Compared exactly, because a kinematic body whose transform is left alone may not drift at
    // all.
    EXPECT_EQ(enemy.transform().position(), rest);
}

}  // namespace
}  // namespace engine::testing
