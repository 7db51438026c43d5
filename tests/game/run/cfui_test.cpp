/*
 * Checks that the touch controls and their two buttons are reachable through gameManager's static
 * entries once their scene is loaded, and that the entries read empty after another scene has
 * replaced it.
 */
#include "game/run/cfui.h"

#include <gtest/gtest.h>

#include "engine/scene/runtime.h"
#include "game/core/game_manager.h"

namespace game {
namespace {

TEST(CFUITest, PublishesTheTouchControlsAndButtonsWhenCreatedAndTheyEmptyWithTheScene) {
    // The entries are static, so leftovers of an earlier test could satisfy the checks.
    gameManager::reset();
    engine::Runtime runtime;
    runtime.registerScene(2, [](engine::Scene& scene) {
        engine::Object& root = scene.createObject("touchControls");
        auto& controls = root.addComponent<CFUI>();
        controls.CFAttackButton = &root.createChild("attack");
        controls.CFSwapButton = &root.createChild("swap");
    });
    runtime.registerScene(1, [](engine::Scene&) {});
    runtime.loadScene(2);
    ASSERT_TRUE(gameManager::controlFreak);
    EXPECT_EQ(gameManager::controlFreak->name(), "touchControls");
    EXPECT_EQ(gameManager::CFAttackButton->name(), "attack");
    EXPECT_EQ(gameManager::CFSwapButton->name(), "swap");
    // Nothing here clears the entries; loading the empty scene destroys the objects they refer to.
    runtime.loadScene(1);
    EXPECT_FALSE(gameManager::controlFreak) << "an entry reads empty once its object is gone";
    EXPECT_FALSE(gameManager::CFSwapButton);
    gameManager::reset();
}

}  // namespace
}  // namespace game
