#include <gtest/gtest.h>

#include "engine/scene/runtime.h"
#include "game/content/game_scenes.h"
#include "game/core/game_manager.h"

namespace game {
namespace {

TEST(LevelSceneTest, PublishesTheTouchControlsWithBothButtonsShown) {
    gameManager::reset();
    engine::Runtime runtime;
    runtime.registerScene(2, buildLevelScene);
    runtime.loadScene(2);
    ASSERT_TRUE(gameManager::controlFreak);
    ASSERT_TRUE(gameManager::CFAttackButton);
    ASSERT_TRUE(gameManager::CFSwapButton);
    EXPECT_TRUE(gameManager::controlFreak->activeInHierarchy());
    EXPECT_EQ(&gameManager::CFAttackButton->transform().parent()->object(),
              gameManager::controlFreak.get());
    gameManager::reset();
}

}  // namespace
}  // namespace game
