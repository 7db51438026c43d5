/*
 * Plays particle emitters in a headless runtime and compares their counts, positions and
 * velocities with values worked out by hand. Each test takes an emitter from the fixture, fills in
 * its fields, calls play() and then advances the shared runtime in fixed frames, so elapsed time
 * is the number of frames times 0.02 s. Nothing moves between those calls, which lets a test read
 * state, change a setting and read again at an exact moment.
 */
#include "engine/particles/particle_emitter.h"
#include "engine/particles/particle_world.h"
#include "engine/scene/runtime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Fifty frames make one second; the frame counts below are worked out from this value.
constexpr double kFrame = 0.02;

class EmitterTest : public ::testing::Test {
  protected:
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime.step(kFrame);
    }
    // An emitter at the origin pointing along +Z.
    ParticleEmitter& emitter(const std::string& name = "gun") {
        // No spread and a fixed speed make the motion predictable: a particle covers 0.2 m per
        // frame along the emitter's forward axis.
        ParticleEmitter& e = runtime.scene().createObject(name).addComponent<ParticleEmitter>();
        e.coneAngle = 0.0f;
        e.startSpeed = 10.0f;
        return e;
    }

    Runtime runtime;
};

TEST_F(EmitterTest, NonLoopingEmitterPlaysUntilItsDurationHasPassedAndItsParticlesDied) {
    ParticleEmitter& e = emitter();
    e.setDuration(0.2f);
    e.startLifetime = 0.5f;
    e.bursts = {{0.0f, 5}};
    EXPECT_FALSE(e.playing());
    e.play();
    EXPECT_TRUE(e.playing());
    frames(1);
    EXPECT_EQ(e.particleCount(), 5u);
    frames(10);  // 0.22 s: the cycle is over, the particles still fly
    EXPECT_FALSE(e.emitting());
    EXPECT_TRUE(e.playing());
    EXPECT_EQ(e.particleCount(), 5u);
    frames(14);  // 0.5 s: they die
    EXPECT_EQ(e.particleCount(), 0u);
    EXPECT_FALSE(e.playing());
}

TEST_F(EmitterTest, StopEndsEmissionAtOnceAndParticlesInFlightLiveOn) {
    ParticleEmitter& e = emitter();
    e.looping = true;
    e.rateOverTime = 100.0f;
    e.startLifetime = 1.0f;
    e.play();
    frames(10);
    const std::size_t inFlight = e.particleCount();
    // 100 per second over 0.2 s gives 20; the tolerance of one allows for a particle falling just
    // before or after the last frame.
    EXPECT_NEAR(static_cast<double>(inFlight), 20.0, 1.0);
    // Index 0 must mean the same particle in the later check. That holds because nothing dies in
    // the next five frames: the oldest is then about 0.3 s into a lifetime of 1 s.
    const float lead = e.positions()[0].z;
    e.stop();
    EXPECT_FALSE(e.playing());
    EXPECT_FALSE(e.emitting());
    frames(5);
    EXPECT_EQ(e.particleCount(), inFlight);
    EXPECT_NEAR(e.positions()[0].z, lead + 10.0f * 0.1f, 1e-4f);
    // The youngest particle was born at about 0.2 s and dies by 1.2 s; the clock now reaches 1.3
    // s.
    frames(50);
    EXPECT_EQ(e.particleCount(), 0u);
    // Playing again starts a new cycle.
    e.play();
    frames(1);
    EXPECT_GT(e.particleCount(), 0u);
}

TEST_F(EmitterTest, LoopingRepeatsItsBurstsEveryCycleAndPlayRestarts) {
    ParticleEmitter& e = emitter();
    e.looping = true;
    e.setDuration(0.1f);
    // Far longer than the test, so no particle dies and the count is the total emitted so far.
    e.startLifetime = 10.0f;
    e.bursts = {{0.0f, 2}, {0.05f, 1}};
    e.play();
    frames(25);  // 0.5 s: five cycles of three
    EXPECT_TRUE(e.playing());
    EXPECT_EQ(e.particleCount(), 15u);
    EXPECT_LT(e.time(), 0.1f);
    e.play();  // restarts the cycle: the first burst comes again at once
    // Only the burst of two at time 0 is due, 15 + 2 = 17; the one at 0.05 s lies beyond this
    // single frame.
    frames(1);
    EXPECT_EQ(e.particleCount(), 17u);
}

TEST_F(EmitterTest, DurationCanBeSetForEveryEmitterBelowAnObject) {
    ParticleEmitter& gun = emitter();
    Object& flash = gun.object().createChild("flash");
    ParticleEmitter& muzzle = flash.addComponent<ParticleEmitter>();
    // The child is inactive when the duration is handed down and must still receive it.
    flash.setActive(false);
    ParticleEmitter::setDurationInChildren(gun.object(), 0.14f);
    EXPECT_FLOAT_EQ(gun.duration(), 0.14f);
    EXPECT_FLOAT_EQ(muzzle.duration(), 0.14f);
    EXPECT_THROW(gun.setDuration(-1.0f), std::invalid_argument);
    // NaN compares false with everything, so a plain check for negative values would let it
    // through. The next line shows that refused values leave the old duration in place.
    EXPECT_THROW(gun.setDuration(std::nanf("")), std::invalid_argument);
    EXPECT_FLOAT_EQ(gun.duration(), 0.14f);
}

TEST_F(EmitterTest, ParticlesLeaveWithinTheConeFromTheEmittersPlacement) {
    ParticleEmitter& e = emitter();
    e.object().transform().setPosition({1.0f, 2.0f, 3.0f});
    e.object().transform().setRotation(euler(0.0f, 90.0f, 0.0f));  // forward is +X
    e.coneAngle = 30.0f;
    e.coneRadius = 0.5f;
    e.bursts = {{0.0f, 200}};
    // Fewer than the burst asks for, so 50 of the 200 particles are dropped.
    e.maxParticles = 150;
    e.play();
    frames(1);
    ASSERT_EQ(e.particleCount(), 150u);  // capped
    const float cosLimit = std::cos(glm::radians(30.0f));
    for (std::size_t i = 0; i < e.particleCount(); ++i) {
        const Vec3 direction = glm::normalize(e.velocities()[i]);
        // The dot product of two unit vectors is the cosine of their angle, so being at least cos
        // 30 = 0.866 means being at most 30 degrees off the axis.
        EXPECT_GE(glm::dot(direction, kRight), cosLimit - 1e-5f);
        EXPECT_NEAR(glm::length(e.velocities()[i]), 10.0f, 1e-4f);
        // Started on the disc around the emitter, then moved one frame.
        const Vec3 start = e.positions()[i] - e.velocities()[i] * static_cast<float>(kFrame);
        // The disc is perpendicular to the forward axis, now +X, so the starting points share the
        // emitter's x.
        EXPECT_NEAR(start.x, 1.0f, 1e-4f);
        EXPECT_LE(glm::distance(start, Vec3{1.0f, 2.0f, 3.0f}), 0.5f + 1e-4f);
    }
}

TEST_F(EmitterTest, StorageIsMadeOnceAndDeactivatingClears) {
    ParticleEmitter& e = emitter();
    e.maxParticles = 64;
    e.looping = true;
    e.rateOverTime = 1000.0f;
    e.startLifetime = 0.05f;
    e.play();
    frames(1);
    // A buffer that grew or was replaced while particles come and go would change this address.
    const Vec3* storage = e.positions().data();
    frames(30);  // particles come and go
    EXPECT_EQ(e.positions().data(), storage);
    EXPECT_LE(e.particleCount(), 64u);
    e.object().setActive(false);
    EXPECT_EQ(e.particleCount(), 0u);
    EXPECT_FALSE(e.playing());
    // Set only now, so it is the reactivation below that starts the emitter.
    e.playOnAwake = true;
    e.object().setActive(true);
    EXPECT_TRUE(e.playing());
}

TEST_F(EmitterTest, GravityBendsParticlesByItsModifierAndTimeScaleHoldsThem) {
    ParticleEmitter& e = emitter();
    e.gravityModifier = 2.0f;
    e.startLifetime = 5.0f;
    e.bursts = {{0.0f, 1}};
    e.play();
    frames(50);
    // After one second at twice gravity: 2 x 9.81 = 19.62 m/s downwards.
    EXPECT_NEAR(e.velocities()[0].y, -2.0f * 9.81f, 1e-2f);
    const Vec3 held = e.positions()[0];
    runtime.time().setTimeScale(0.0f);
    frames(5);
    // Compared exactly: with time scaled to zero not even a rounding step may be applied.
    EXPECT_EQ(e.positions()[0], held);
}

}  // namespace
}  // namespace engine
