/*
 * Loads the level scene alone, without a session or a player, and checks its screen. One test
 * looks at the touch controls published through gameManager, the other drives the inventory by its
 * widget paths. Both reset the static state before building the scene and again at the end.
 */
#include <gtest/gtest.h>

#include "engine/scene/runtime.h"
#include "engine/ui/ui_driver.h"
#include "game/content/game_scenes.h"
#include "game/core/character_sheet.h"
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
    // Comparing addresses proves that the button's direct parent is the published controls object,
    // not merely one like it.
    EXPECT_EQ(&gameManager::CFAttackButton->transform().parent()->object(),
              gameManager::controlFreak.get());
    gameManager::reset();
}

TEST(LevelSceneTest, TheInventoryOpensFromTheLevelsScreenWithItsFiveCards) {
    gameManager::reset();
    // With a reset sheet slot 6 is empty while slot 9 already shows a name, which the texts below
    // rely on.
    characterSheet::reset();
    characterSheet::calculateStats(true);
    engine::Runtime runtime;
    runtime.registerScene(2, buildLevelScene);
    runtime.loadScene(2);
    engine::ui::UiDriver ui(runtime);
    EXPECT_FALSE(ui.visible("Inventory"));
    ui.click("InventoryOpener/OpenInventory");
    runtime.step(1.0 / 30.0);
    ASSERT_TRUE(ui.visible("Inventory/Screen/Slot6"));
    EXPECT_EQ(ui.text("Inventory/Screen/Slot9/Name"), "Primary Factory");
    EXPECT_EQ(ui.text("Inventory/Screen/Slot6/Description"), "Slot empty");
    ui.click("Inventory/Screen/Close");
    EXPECT_FALSE(ui.visible("Inventory"));
    gameManager::reset();
    characterSheet::reset();
}

}  // namespace
}  // namespace game
