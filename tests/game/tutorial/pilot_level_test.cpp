// The pilot level played headless with no input at all: the shipped level scene at difficulty
// 0, whose player the tutorial pilot steers from the start through the waves to the exit, which
// starts the next level. One case per seed, each within a bounded time.

#include <gtest/gtest.h>

#include "game/run/spawn_manager.h"
#include "game/tutorial/ai_override.h"
#include "tests/game/tutorial/shipped_level_fixture.h"

namespace game {
namespace {

class PilotLevelTest : public testing::ShippedLevelFixture,
                       public ::testing::WithParamInterface<int> {
  protected:
    // Game time the pilot may take for the level (it takes 17 to 35 s on the seeds below).
    static constexpr int kMostSeconds = 90;
};

TEST_P(PilotLevelTest, ThePilotClearsTheFirstLevelFromStartToExitByItself) {
    enterLevel(0, static_cast<uint64_t>(GetParam()));
    ASSERT_TRUE(gameManager::playerReference);
    ASSERT_NE(gameManager::playerReference->getComponent<AIOverride>(), nullptr)
        << "the pilot template's player";
    EXPECT_TRUE(runtime.scene().find("DemoScenery")) << "with its scenery round the level";
    const int frames = playUntil([] { return gameManager::difficultyModifier != 0; }, kMostSeconds);
    ASSERT_EQ(gameManager::difficultyModifier, 1)
        << "the exit started the next level; after " << frames / kFramesPerSecond
        << " s the level had " << spawnManager::SpawnManager->totalEnemies
        << " enemies to come, wave " << spawnManager::SpawnManager->currentWave;
    EXPECT_EQ(SceneSystem::runLevel, 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PilotLevelTest, ::testing::Range(0, 20));

}  // namespace
}  // namespace game
