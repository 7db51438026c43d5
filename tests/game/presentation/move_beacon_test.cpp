/*
 * Drives the shipped camera's beacon in frames of 1/64 s and judges by its position whether it
 * shows: it stands either at the hidden spot or where the guide was at the last jump. The
 * difficulty and the targeted enemy, both kept in the static gameManager, decide which, so that
 * state is reset around every test. Each round builds a camera and a guide in an empty scene,
 * steps through the timings, then loads the empty scene again.
 */
#include "game/presentation/move_beacon.h"

#include <gtest/gtest.h>

#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "game/content/combat_camera.h"
#include "game/core/game_manager.h"

namespace game {
namespace {

class MoveBeaconTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 64.0;
    // 0.75 s is 48 frames; the timer has to exceed it.
    static constexpr int kFramesPerJump = 49;

    MoveBeaconTest() : shipped(cameraData::load(cameraData::defaultFile())) {
        gameManager::reset();
        runtime.registerScene(0, [](engine::Scene&) {});
    }
    ~MoveBeaconTest() override { gameManager::reset(); }

    // The shipped camera's beacon and a guide (off any navigation mesh, so it stays where put).
    void build(int32_t difficulty) {
        gameManager::difficultyModifier = difficulty;
        shipped.addTo(runtime.scene());
        beacon = runtime.scene().findFirst<moveBeacon>();
        guide = &runtime.scene().instantiate(*shipped.guide(), {3.0f, 0.0f, 7.0f});
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            runtime.step(kFrame);
    }
    engine::Vec3 shown() const { return beacon->transform().position(); }

    engine::Runtime runtime;
    combatCamera shipped;
    moveBeacon* beacon = nullptr;
    engine::Object* guide = nullptr;
};

TEST_F(MoveBeaconTest, OnTheTaughtLevelsTheBeaconJumpsToTheGuideWhileNothingIsTargeted) {
    for (const int32_t difficulty : {1, 3, 5}) {
        SCOPED_TRACE(difficulty);
        build(difficulty);
        // 64 frames are exactly one second, which is not yet enough; the 65th frame finds the
        // guide.
        step(64);
        EXPECT_EQ(shown(), moveBeacon::hidden) << "hidden for the first second";
        step();
        ASSERT_EQ(beacon->guide.get(), guide);

        // 0.75 s after the guide is found, and every 0.75 s after, it jumps; not in between.
        guide->transform().setPosition({3.0f, 0.0f, 9.0f});
        step(kFramesPerJump - 1);
        EXPECT_EQ(shown(), moveBeacon::hidden);
        step();
        // The guide stood at z 7 when it was found, so z 9 here shows that the position is read at
        // the jump.
        EXPECT_EQ(shown(), (engine::Vec3{3.0f, 0.0f, 9.0f}));
        guide->transform().setPosition({-2.0f, 0.0f, 14.0f});
        step(kFramesPerJump - 1);
        EXPECT_EQ(shown(), (engine::Vec3{3.0f, 0.0f, 9.0f})) << "it stays between jumps";
        step();
        EXPECT_EQ(shown(), (engine::Vec3{-2.0f, 0.0f, 14.0f}));

        engine::Object& enemy = runtime.scene().createObject("enemy");
        gameManager::nearestEnemy = &enemy;
        step();
        EXPECT_EQ(shown(), moveBeacon::hidden) << "gone as soon as an enemy is targeted";
        // Nothing resets nearestEnemy here: once the enemy is destroyed, the reference to it no
        // longer counts as a target.
        runtime.scene().destroy(enemy);
        step(kFramesPerJump);
        EXPECT_EQ(shown(), (engine::Vec3{-2.0f, 0.0f, 14.0f})) << "and back once it is not";
        // This clears away the round's camera and guide, so that findFirst in the next build meets
        // the new beacon.
        runtime.loadScene(0);
        step();
    }
}

TEST_F(MoveBeaconTest, OutsideTheTaughtLevelsTheBeaconNeverShows) {
    for (const int32_t difficulty : {0, 6, 12}) {
        SCOPED_TRACE(difficulty);
        build(difficulty);
        for (int frame = 0; frame < 64 * 4; ++frame) {
            step();
            ASSERT_EQ(shown(), moveBeacon::hidden) << "frame " << frame;
        }
        EXPECT_FALSE(beacon->guide);
        runtime.loadScene(0);
        step();
    }
}

}  // namespace
}  // namespace game
