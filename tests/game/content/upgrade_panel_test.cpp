/*
 * Drives the perk panel through the real level scene, from its prompt to the start of the next
 * level. The globals are reset and prepared first, then the scene is loaded, and the panel is
 * switched on by hand and worked through UiDriver clicks while the runtime is stepped. Two things
 * are followed along the way: how many perk flags are set, and how many perks remain in the static
 * UpgradeList pool.
 */
#include "game/content/upgrade_panel.h"

#include <gtest/gtest.h>

#include "engine/platform/random.h"
#include "engine/scene/runtime.h"
#include "engine/ui/ui_driver.h"
#include "game/content/game_scenes.h"
#include "game/content/perk_assets.h"
#include "game/core/character_sheet.h"
#include "game/core/game_manager.h"
#include "game/core/scene_system.h"
#include "game/online/play_fab_saves.h"
#include "game/progression/perk_catalogue.h"
#include "game/progression/upgrade_list.h"
#include "tests/game/temp_file.h"

namespace game {
namespace {

// Perk flags set on the sheet and on both weapons.
int grantedFlags() {
    int set = 0;
    for (bool* flag : characterSheet::perkFlags())
        set += *flag;
    // weaponFlag is a pointer to a bool member of weapon, and entries without one are skipped
    // here. The flag is read on the weapon that the entry's loadoutIndex names, so a perk set on
    // the wrong weapon is not counted.
    for (const perkGrant& entry : perkCatalogue())
        if (entry.weaponFlag)
            set += (*characterSheet::loadout[static_cast<size_t>(entry.loadoutIndex)]).*
                   entry.weaponFlag;
    return set;
}

// The shipped level scene between two levels: the exit shows the panel, the player spins, takes
// a perk and goes on; the new level's perk list tops the pool up again.
TEST(UpgradePanelTest, ALevelSceneOffersAShippedPerkAndGoesOnToTheNextLevel) {
    gameManager::reset();
    SceneSystem::reset();
    characterSheet::reset();
    PlayFabSaves::reset();
    UpgradeList::reset();
    // High enough that the pool takes in every shipped perk, which the size check after loading
    // confirms.
    PlayFabSaves::highestDifficulty = 1000;
    engine::Runtime runtime(testing::isolatedRuntime());
    runtime.registerScene(SceneSystem::levelIndex, buildLevelScene);
    SceneSystem::useRuntime(&runtime);
    runtime.random().reseed(11);
    // The full reset makes new factory weapons and clears the perk flags, so the count starts from
    // 0.
    characterSheet::calculateStats(true);
    gameManager::difficultyModifier = 6;
    SceneSystem::runLevel = 0;
    runtime.loadScene(SceneSystem::levelIndex);
    runtime.step(0.02);

    const size_t offered = shippedPerkAssets().upgrades.size();
    ASSERT_EQ(UpgradeList::allUpgrades.size(), offered);
    ASSERT_TRUE(gameManager::upgradePanel);
    EXPECT_FALSE(gameManager::upgradePanel->activeSelf());
    gameManager::controlFreak->setActive(false);
    gameManager::upgradePanel->setActive(true);

    engine::ui::UiDriver ui(runtime);
    EXPECT_EQ(ui.text("UpgradePanel/Prompt/LevelText"), "Level 1");
    ui.click("UpgradePanel/Prompt/Proceed");
    // Four seconds of frames, 240 in all, give the spin time to finish before a slot is clicked.
    for (int frame = 0; frame < 60 * 4; ++frame)
        runtime.step(1.0 / 60.0);
    EXPECT_EQ(grantedFlags(), 0);
    ui.click("UpgradePanel/Roulette/Slot1");
    EXPECT_EQ(grantedFlags(), 1) << "each shipped perk grants one flag";
    EXPECT_NE(ui.text("UpgradePanel/Roulette/Description"), "Choose a perk");
    // The spin costs the pool three perks, although one is taken.
    EXPECT_EQ(UpgradeList::allUpgrades.size(), offered - 3);

    // Confirm is clicked from a frameStarted listener so that the click lands inside a step, not
    // between two. The listener is removed before the second step, which would otherwise click
    // again.
    const auto confirm =
        runtime.frameStarted().add([&] { ui.click("UpgradePanel/Roulette/Confirm"); });
    runtime.step(1.0 / 60.0);
    runtime.frameStarted().remove(confirm);
    runtime.step(1.0 / 60.0);
    EXPECT_EQ(SceneSystem::runLevel, 1);
    // The new level adds the full shipped list to what was left: with 20 shipped perks, 17 + 20 =
    // 37.
    EXPECT_EQ(UpgradeList::allUpgrades.size(), 2 * offered - 3);

    // SceneSystem holds the address of the local runtime, so the statics are cleared before it
    // goes out of scope.
    UpgradeList::reset();
    characterSheet::reset();
    SceneSystem::reset();
    gameManager::reset();
}

}  // namespace
}  // namespace game
