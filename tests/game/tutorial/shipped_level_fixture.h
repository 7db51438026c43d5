#pragma once
// The shipped level scene, headless, at a given difficulty and random seed, stepped in frames of
// 1/30 s as the game runs on a phone; the main menu it may return to is empty.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "engine/platform/random.h"
#include "engine/scene/scene.h"
#include "game/content/game_scenes.h"
#include "game/core/game_manager.h"
#include "game/core/scene_system.h"
#include "tests/game/combat/player_fixture.h"

namespace game::testing {

class ShippedLevelFixture : public PlayerFixture {
  protected:
    static constexpr double kPhoneFrame = 1.0 / 30.0;
    static constexpr int kFramesPerSecond = 30;

    ShippedLevelFixture() {
        runtime.registerScene(SceneSystem::mainIndex, [](engine::Scene&) {});
        runtime.registerScene(SceneSystem::levelIndex, buildLevelScene);
        SceneSystem::reset();
        SceneSystem::useRuntime(&runtime);
    }
    ~ShippedLevelFixture() override { SceneSystem::reset(); }

    // Loads the level scene at `difficulty` with the random source seeded and steps its first
    // frame.
    void enterLevel(int32_t difficulty, uint64_t seed) {
        runtime.random().reseed(seed);
        gameManager::difficultyModifier = difficulty;
        runtime.loadScene(SceneSystem::levelIndex);
        frame();
    }
    void frame() { runtime.step(kPhoneFrame); }

    // Frames until `done` holds, at most `seconds` of game time; the frames played.
    int playUntil(const std::function<bool()>& done, int seconds) {
        int frames = 0;
        while (!done() && frames < seconds * kFramesPerSecond) {
            frame();
            ++frames;
        }
        return frames;
    }
};

}  // namespace game::testing
