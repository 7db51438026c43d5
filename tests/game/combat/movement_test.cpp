/*
 * Drives the shipped player with a scripted stick and buttons and checks running, diving, firing,
 * falling and recovery. SetUp builds floor, camera and player in that order, adds a listener to
 * targetingMode and steps once; each test then sets input, steps frames of 1/64 s and reads the
 * body's velocity, the animator and the movement's own state. Firing needs a published target as
 * well as the button, and a flick or dive key given while firing waits until firing stops. Many
 * frame counts sit just before or after 0.25 s for a flick and 0.85 s for a dive, so changing the
 * frame time or either duration shifts them.
 */
#include "game/combat/movement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/navigation/nav_surface.h"
#include "engine/physics/rigid_body.h"
#include "tests/game/combat/player_fixture.h"

namespace game {
namespace {

TEST(PaceTest, TenTimesTheSpeedLimitedTo100Through999) {
    // Ten times the speed, then limited: 99 gives 990, 120 gives 1200 and is cut to 999, and -3 is
    // lifted to 100. The largest int32_t checks that the product does not overflow before the
    // limit applies.
    const std::pair<int32_t, int32_t> cases[] = {{16, 160},
                                                 {5, 100},
                                                 {10, 100},
                                                 {-3, 100},
                                                 {99, 990},
                                                 {120, 999},
                                                 {std::numeric_limits<int32_t>::max(), 999}};
    for (const auto& [speed, pace] : cases)
        EXPECT_EQ(movement::pace(speed), pace) << "speed " << speed;
}

// The shipped player on a floor, seen from far behind (-Z), so that the stick's up stays +Z
// wherever the player runs.
class MovementTest : public testing::PlayerFixture {
  protected:
    void SetUp() override {
        makeFloor();
        makeCamera({0.0f, 10.0f, -1000.0f});
        makePlayer();
        raised = 0;
        // Counts every raise and keeps the last flag sent, so tests can check both how often the
        // listeners run and what they are told.
        steering->targetingMode.add([this](bool mode) {
            ++raised;
            lastMode = mode;
        });
        // One frame has passed when a test body begins; the tests of the first 0.85 s count it.
        step();
    }

    void stick(float h, float v) {
        runtime.input().scripted().setAxis("Horizontal", h);
        runtime.input().scripted().setAxis("Vertical", v);
    }
    void holdFire(bool held) { runtime.input().scripted().setButton("Fire1", held); }

    // An object to aim at, published as the target.
    engine::Object& target(engine::Vec3 position) {
        engine::Object& enemy = runtime.scene().createObject("enemy");
        enemy.transform().setPosition(position);
        gameManager::nearestEnemy = &enemy;
        return enemy;
    }

    engine::Vec3 velocity() const {
        return steering->object().getComponent<engine::RigidBody>()->velocity();
    }
    engine::Animator& anim() const { return *steering->anim; }
    bool diving() const { return anim().isInState("dive"); }

    int raised = 0;
    bool lastMode = false;
};

TEST_F(MovementTest, RunsAtTwicePaceUnlessFiringAtATargetOrRecharging) {
    stick(0.0f, 1.0f);
    step();
    EXPECT_NEAR(velocity().z, 6.4f, 1e-4) << "speed 16: pace 160 x 0.02 s, doubled";
    EXPECT_NEAR(velocity().x, 0.0f, 1e-4);
    // The animation gets the single pace, 160 x 0.02 = 3.2, even while the body runs at double
    // that.
    EXPECT_FLOAT_EQ(anim().getFloat("speed"), 3.2f);

    gun->isReloading = true;
    step();
    EXPECT_NEAR(velocity().z, 3.2f, 1e-4) << "recharging";
    gun->isReloading = false;

    target({0.0f, 0.9f, 20.0f});
    holdFire(true);
    step(60);  // past the 0.85 s in which a new player cannot fire
    EXPECT_TRUE(steering->fireFlag());
    EXPECT_TRUE(lastMode);
    // The length is compared rather than one axis, so the check covers the speed alone, whatever
    // the direction.
    EXPECT_NEAR(glm::length(velocity()), 3.2f, 1e-4) << "firing at a target";
}

TEST_F(MovementTest, WithoutANearestEnemyTheFireButtonDoesNothing) {
    holdFire(true);
    stick(1.0f, 0.0f);
    step(60);
    EXPECT_FALSE(steering->fireFlag());
    EXPECT_FALSE(lastMode);
    // The looser tolerance allows for the run to the side: about 6 units across at 1000 from the
    // camera turns the stick's right by some 0.006 rad.
    EXPECT_NEAR(velocity().x, 6.4f, 1e-3) << "double pace";
}

TEST_F(MovementTest, APlayerCannotFireInItsFirstDiveDuration) {
    target({0.0f, 0.9f, 20.0f});
    holdFire(true);
    // The player was made one frame ago; 0.85 s is 54.4 frames of 1/64 s.
    step(53);
    // With the frame from SetUp this is frame 54, or 0.844 s; two more make 56 frames, or 0.875 s,
    // which is past the limit.
    EXPECT_FALSE(steering->fireFlag());
    step(2);
    EXPECT_TRUE(steering->fireFlag());
}

TEST_F(MovementTest, OnlyTheStickDirectionCountsAndTheAnimationGetsItsUnitVector) {
    struct Case {
        float h, v;
        float dirX, dirZ;
    };
    const float d = std::sqrt(0.5f);
    // A deflection of 0.1 runs as fast as a full one, and both diagonals come out as 0.7071 on
    // each axis.
    const Case cases[] = {{0.1f, 0.0f, 1.0f, 0.0f},
                          {1.0f, 0.0f, 1.0f, 0.0f},
                          {0.0f, -0.3f, 0.0f, -1.0f},
                          {0.5f, 0.5f, d, d},
                          {-0.2f, 0.2f, -d, d}};
    for (const auto& c : cases) {
        SCOPED_TRACE("stick " + std::to_string(c.h) + ", " + std::to_string(c.v));
        // Back to the middle for each row, so the camera stays straight behind and the stick's
        // axes match the world's.
        steering->transform().setPosition({0.0f, 0.9f, 0.0f});
        stick(c.h, c.v);
        step();
        EXPECT_NEAR(glm::length(velocity()), 6.4f, 1e-4);
        EXPECT_NEAR(anim().getFloat("DirX"), c.dirX, 1e-5);
        EXPECT_NEAR(anim().getFloat("DirZ"), c.dirZ, 1e-5);
        EXPECT_FALSE(anim().getBool("VectorZero"));
        // Seen from behind, the stick's axes are the world's.
        EXPECT_NEAR(velocity().x / 6.4f, c.dirX, 1e-3);
        EXPECT_NEAR(velocity().z / 6.4f, c.dirZ, 1e-3);
    }
    stick(0.0f, 0.0f);
    step();
    EXPECT_TRUE(anim().getBool("VectorZero"));
}

TEST_F(MovementTest, MotionIsRelativeToTheCameraLaidFlat) {
    // A camera on the +X side looking back at the player: the stick's up points to -X.
    runtime.scene().find("camera")->transform().setPosition({1000.0f, 30.0f, 0.0f});
    // The camera was moved but not turned, so the run to -X follows from where the camera stands
    // relative to the player, not from the way it looks.
    stick(0.0f, 1.0f);
    step();
    EXPECT_NEAR(velocity().x, -6.4f, 1e-3);
    EXPECT_NEAR(velocity().z, 0.0f, 1e-3);
    // The camera stands far above the player, and without flattening the direction the run would
    // point into the floor.
    EXPECT_NEAR(velocity().y, 0.0f, 1e-6);
    engine::Object* ground = runtime.scene().find("cameraGround");
    ASSERT_NE(ground, nullptr);
    // The helper object sits at the player's height, which is what keeps the direction level.
    EXPECT_NEAR(ground->transform().position().y, steering->transform().position().y, 1e-5);
    EXPECT_NEAR(steering->lastDir.x, -1.0f, 1e-5);
    const size_t objects = runtime.scene().objectCount();
    step(5);
    EXPECT_EQ(runtime.scene().objectCount(), objects) << "one cameraGround, made once";
}

TEST_F(MovementTest, AFlickDivesInTheNextStillFrameAndALongerDeflectionDoesNot) {
    struct Case {
        int frames;  // of 1/64 s
        bool dives;
    };
    // 0.25 s is 16 frames: a deflection must end before it.
    const Case cases[] = {{13, true}, {15, true}, {16, false}, {20, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + " frames of deflection");
        stick(0.0f, 0.0f);
        // 60 frames are 0.94 s, longer than a dive, and with the stick at rest no new one can
        // begin.
        step(60);  // any earlier dive is over
        ASSERT_FALSE(diving());
        stick(1.0f, 0.0f);
        step(c.frames);
        EXPECT_FALSE(steering->isDiving);
        stick(0.0f, 0.0f);
        // The dive is decided in the first frame without deflection, since only then is the length
        // of the flick known. 15 frames are 0.234 s and dive; 16 are exactly 0.25 s and do not.
        step();
        EXPECT_EQ(diving(), c.dives);
        EXPECT_EQ(anim().applyRootMotion, c.dives);
        if (c.dives) {
            EXPECT_FLOAT_EQ(steering->diveCountdown, 0.0f);
            EXPECT_FALSE(steering->diveReady);
            // The flick's direction: the character turned to +X.
            EXPECT_NEAR(steering->transform().forward().x, 1.0f, 1e-3);
        }
    }
}

TEST_F(MovementTest, KeysDiveOnTheirOwnButtonNeverOnAShortTap) {
    // A digital stick is fully deflected by any tap, so the short deflection that dives on an
    // analogue stick must not do so here.
    runtime.input().scripted().setDigitalStick(true);
    step(60);
    stick(1.0f, 0.0f);
    step(5);  // a tap of the right key, far shorter than a flick
    stick(0.0f, 0.0f);
    step(2);
    EXPECT_FALSE(diving()) << "a tap of a key is no flick";

    struct Case {
        const char* what;
        float h;
        float v;
        engine::Vec3 facing;  // of the dive
    };
    const Case cases[] = {
        {"running left", -1.0f, 0.0f, {-1.0f, 0.0f, 0.0f}},
        {"running forward", 0.0f, 1.0f, {0.0f, 0.0f, 1.0f}},
        {"standing, the way it faces", 0.0f, 0.0f, {0.0f, 0.0f, 1.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        step(60);  // any earlier dive is over
        stick(c.h, c.v);
        // Long enough for the character to be running in the row's direction before the button
        // goes down.
        step(20);
        ASSERT_FALSE(diving());
        runtime.input().scripted().setButton("Dive", true);
        step();
        runtime.input().scripted().setButton("Dive", false);
        EXPECT_TRUE(diving());
        EXPECT_FLOAT_EQ(steering->diveCountdown, 0.0f);
        const engine::Vec3 forward = steering->transform().forward();
        // The camera far behind sees the player's side runs slightly turned.
        EXPECT_NEAR(forward.x, c.facing.x, 1e-2);
        EXPECT_NEAR(forward.z, c.facing.z, 1e-2);
        stick(0.0f, 0.0f);
    }
}

TEST_F(MovementTest, ADiveKeyPressedWhileFiringDivesOnceFiringStops) {
    runtime.input().scripted().setDigitalStick(true);
    target({0.0f, 0.9f, 30.0f});
    holdFire(true);
    step(60);
    runtime.input().scripted().setButton("Dive", true);
    step();
    // The press lasted one frame and was released while firing, so the dive seen after firing
    // stops comes from a remembered press.
    runtime.input().scripted().setButton("Dive", false);
    step(10);
    EXPECT_FALSE(diving()) << "no dive while firing at a target";
    holdFire(false);
    step();
    EXPECT_TRUE(diving());
}

TEST_F(MovementTest, ADiveLastsItsDurationAndBlocksFiring) {
    target({0.0f, 0.9f, 30.0f});
    step(60);
    stick(-1.0f, 0.0f);
    step(5);
    stick(0.0f, 0.0f);
    step();
    ASSERT_TRUE(anim().applyRootMotion);
    // Pressed only after the dive has begun, so the fire flag is held back by the dive and not by
    // the button.
    holdFire(true);
    step();
    EXPECT_TRUE(steering->isDiving);
    EXPECT_FALSE(steering->fireFlag()) << "no firing during a dive";
    step(52);  // 53 frames: 0.83 s
    EXPECT_TRUE(steering->isDiving);
    EXPECT_FALSE(steering->fireFlag());
    // 55 frames since the dive began are 0.859 s, past the 54.4 frames of 0.85 s. Firing resumes
    // one frame later.
    step(2);
    EXPECT_FALSE(steering->isDiving);
    EXPECT_FALSE(anim().applyRootMotion);
    step();
    EXPECT_TRUE(steering->fireFlag());
}

TEST_F(MovementTest, AFlickWhileFiringDivesAtTheFirstStillFrameAfterFiringStops) {
    target({0.0f, 0.9f, 30.0f});
    holdFire(true);
    step(60);
    ASSERT_TRUE(steering->fireFlag());
    stick(1.0f, 0.0f);
    step(10);
    stick(0.0f, 0.0f);
    // The flick of 10 frames qualified, and it stays pending through 30 still frames instead of
    // expiring after the 0.25 s.
    step(30);
    EXPECT_FALSE(diving()) << "no dive while firing at a target";
    holdFire(false);
    step();
    EXPECT_TRUE(diving());
}

TEST_F(MovementTest, ALongerDeflectionWhileFiringCancelsThePendingDive) {
    target({0.0f, 0.9f, 30.0f});
    holdFire(true);
    step(60);
    stick(1.0f, 0.0f);
    step(10);
    stick(0.0f, 0.0f);
    step(5);
    stick(0.0f, 1.0f);
    // 20 frames are more than the 16 a flick may last, so this deflection replaces the pending
    // flick with one that does not count.
    step(20);
    stick(0.0f, 0.0f);
    step(5);
    holdFire(false);
    step(2);
    EXPECT_FALSE(diving());
}

TEST_F(MovementTest, FiringFacesTheTargetAtThePlayersHeight) {
    // The target is 4.1 above the player and equally far along X and Z. Laid flat the direction is
    // (10, 0, 10), which gives 0.7071 on both axes and no tilt.
    target({10.0f, 5.0f, 10.0f});
    holdFire(true);
    step(60);
    const engine::Vec3 forward = steering->transform().forward();
    EXPECT_NEAR(forward.y, 0.0f, 1e-5);
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-4);
    EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-4);
}

TEST_F(MovementTest, AirborneThePlayerSinksAtOneUnitASecondAndTheFireFlagSentIsFalse) {
    // High enough to stay airborne throughout: two seconds at one unit a second bring the player
    // from 6 to about 4, well above the floor.
    steering->transform().setPosition({0.0f, 6.0f, 0.0f});
    target({0.0f, 0.9f, 20.0f});
    holdFire(true);
    stick(1.0f, 0.0f);
    step(60);
    EXPECT_FALSE(steering->IsGrounded());
    EXPECT_FALSE(lastMode);
    const float before = steering->transform().position().y;
    // Cleared after the first 60 frames, so the 64 raises counted belong to the measured second
    // alone.
    raised = 0;
    step(64);
    EXPECT_EQ(raised, 64) << "raised once every frame";
    EXPECT_NEAR(velocity().x, 0.0f, 1e-5) << "no steering in the air";
    EXPECT_NEAR(before - steering->transform().position().y, 1.0f, 0.25);
}

TEST_F(MovementTest, GroundIsFoundWithinTheDistanceToTheFeetAndATenthMore) {
    struct Case {
        float height;  // of the object's origin above the floor
        bool grounded;
    };
    // The feet are 0.9 below the origin and the probe reaches 0.1 further, so 0.99 still finds the
    // floor and 1.05 does not.
    const Case cases[] = {{0.9f, true}, {0.99f, true}, {1.05f, false}, {3.0f, false}};
    // Disabled and without stepping, so neither steering nor gravity moves the player from the
    // height under test; IsGrounded looks for the ground when called.
    steering->setEnabled(false);
    for (const auto& c : cases) {
        steering->transform().setPosition({0.0f, c.height, 0.0f});
        EXPECT_EQ(steering->IsGrounded(), c.grounded) << "at " << c.height;
    }
}

TEST_F(MovementTest, DeadOrHeldThePlayerDoesNotSteerAndTheFlagSentIsFalse) {
    target({0.0f, 0.9f, 20.0f});
    holdFire(true);
    step(60);
    ASSERT_TRUE(lastMode);
    stick(1.0f, 0.0f);
    steering->movable = false;
    // The listeners must still hear false in the frame the player is held, or they would go on
    // aiming with the last true.
    raised = 0;
    step();
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(lastMode);
    EXPECT_FLOAT_EQ(anim().getFloat("DirX"), 0.0f);
    EXPECT_TRUE(anim().getBool("VectorZero"));

    steering->movable = true;
    // Being dead stops firing but, unlike being held, leaves the animation following the stick.
    steering->isAlive = false;
    step();
    EXPECT_FALSE(lastMode);
    EXPECT_FALSE(steering->fireFlag()) << "the dead do not fire";
    EXPECT_FLOAT_EQ(anim().getFloat("DirX"), 1.0f) << "the stick still shows while movable";
}

TEST_F(MovementTest, TheFocusPointIsReadyWhenTheListenersRun) {
    engine::Vec3 seen{0.0f};
    // The aim point is read inside the listener itself, so it has to be computed before
    // targetingMode is raised in the same frame.
    steering->targetingMode.add([this, &seen](bool) { seen = aim->tempCamPos; });
    steering->transform().setPosition({4.0f, 0.9f, 0.0f});
    step();
    // From the camera's spot on the player's level towards the player, five units on.
    const engine::Vec3 player = steering->transform().position();
    const engine::Vec3 eye = runtime.scene().find("camera")->transform().position();
    // With the player at x = 4 and the camera 1000 behind, the point lies about 5 ahead on Z and
    // 0.02 further on X, at the player's height.
    const engine::Vec3 expected =
        player + 5.0f * glm::normalize(player - engine::Vec3{eye.x, player.y, eye.z});
    EXPECT_NEAR(seen.x, expected.x, 1e-4);
    EXPECT_NEAR(seen.y, expected.y, 1e-4);
    EXPECT_NEAR(seen.z, expected.z, 1e-4);
}

TEST_F(MovementTest, APlayerBelowTheFloorIsPutBackWhereItLastStood) {
    struct Case {
        const char* what;
        engine::Vec3 stood;
        // A wall round where it stood, and a walkable mesh of the floor and the wall.
        bool inAWall;
    };
    const Case cases[] = {
        {"on open floor, no walkable mesh", {5.0f, 0.9f, 5.0f}, false},
        // A dive pushed the player into a wall, along it and out below the level.
        {"inside a wall, with a walkable mesh", {-5.0f, 0.9f, 0.0f}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.inAWall) {
            engine::Object& wall = runtime.scene().createObject("wall");
            wall.transform().setPosition({-5.0f, 1.5f, 0.0f});
            wall.addComponent<engine::BoxCollider>().size = {2.0f, 3.0f, 2.0f};
            // Built after the wall is in place, so the mesh takes the wall into account; the first
            // row runs before any mesh exists.
            runtime.scene().createObject("mesh").addComponent<engine::NavSurface>().buildNavMesh();
        }
        steering->transform().setPosition(c.stood);
        // This frame lets the movement note the footing; the spot is read back afterwards because
        // the frame may shift the player a little.
        step();
        ASSERT_TRUE(steering->IsGrounded());
        const engine::Vec3 stood = steering->transform().position();
        // Half a unit below the fall limit, measured from where the player stood, so a single
        // frame must bring it back.
        steering->transform().setPosition({stood.x, stood.y - movement::fallLimit - 0.5f, stood.z});
        step();
        const engine::Vec3 back = steering->transform().position();
        EXPECT_NEAR(back.y, stood.y, 0.05f);
        EXPECT_TRUE(steering->IsGrounded());
        if (c.inAWall) {
            // The wall is 2 wide and centred at x = -5, z = 0, so more than 1 away on either axis
            // is outside it. The spot must also lie within footingReach of the old one.
            EXPECT_TRUE(std::abs(back.x - -5.0f) > 1.0f || std::abs(back.z) > 1.0f)
                << "put back inside the wall, at " << back.x << ", " << back.z;
            EXPECT_LT(engine::length(back - stood), movement::footingReach);
        } else {
            EXPECT_NEAR(back.x, stood.x, 0.05f);
            EXPECT_NEAR(back.z, stood.z, 0.05f);
        }
    }
}

}  // namespace
}  // namespace game
