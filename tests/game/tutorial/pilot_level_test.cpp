// The pilot level played headless with no input at all: the shipped level scene at difficulty
// 0, whose player the tutorial pilot steers from the start through the waves to the exit, which
// starts the next level. One case per seed, each within a bounded time.

#include <gtest/gtest.h>

#include "engine/platform/random.h"
#include "engine/scene/scene.h"
#include "game/content/game_scenes.h"
#include "game/core/scene_system.h"
#include "game/run/spawn_manager.h"
#include "game/tutorial/ai_override.h"
#include "tests/game/combat/player_fixture.h"

namespace game {
namespace {

class PilotLevelTest : public testing::PlayerFixture, public ::testing::WithParamInterface<int> {
  protected:
    // Frames of 1/30 s, as the game runs on a phone.
    static constexpr double kFrame = 1.0 / 30.0;
    // Game time the pilot may take for the level.
    static constexpr int kMostSeconds = 90;

    PilotLevelTest() {
        runtime.registerScene(SceneSystem::mainIndex, [](engine::Scene&) {});
        runtime.registerScene(SceneSystem::levelIndex, buildLevelScene);
        SceneSystem::reset();
        SceneSystem::useRuntime(&runtime);
    }
    ~PilotLevelTest() override { SceneSystem::reset(); }
};

TEST_P(PilotLevelTest, ThePilotClearsTheFirstLevelFromStartToExitByItself) {
    runtime.random().reseed(static_cast<uint64_t>(GetParam()));
    gameManager::difficultyModifier = 0;
    runtime.loadScene(SceneSystem::levelIndex);
    runtime.step(kFrame);
    ASSERT_TRUE(gameManager::playerReference);
    const auto* pilot = gameManager::playerReference->getComponent<AIOverride>();
    ASSERT_NE(pilot, nullptr) << "the pilot template's player";
    int frame = 0;
    while (gameManager::difficultyModifier == 0 && frame < kMostSeconds * 30) {
        runtime.step(kFrame);
        ++frame;
    }
    ASSERT_EQ(gameManager::difficultyModifier, 1)
        << "the exit started the next level; after " << frame / 30 << " s the level had "
        << spawnManager::SpawnManager->totalEnemies << " enemies to come, wave "
        << spawnManager::SpawnManager->currentWave;
    EXPECT_EQ(SceneSystem::runLevel, 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PilotLevelTest, ::testing::Range(0, 20));

}  // namespace
}  // namespace game
