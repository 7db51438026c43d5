/*
 * Loads the level scene into a bare runtime and checks what it publishes through the static
 * gameManager: both health bars and the attack button, with the components they carry. A player
 * instantiated afterwards must then find the reloading notice that the scene already holds. The
 * second test hands buildCombatHud an object with no attack button and expects an exception that
 * names it.
 */
#include "game/content/hud_pieces.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/runtime.h"
#include "engine/ui/slider.h"
#include "game/combat/hp_bar.h"
#include "game/combat/shoot_button_fill.h"
#include "game/combat/shooting.h"
#include "game/content/game_scenes.h"
#include "game/content/player_template.h"
#include "game/core/character_sheet.h"
#include "game/core/game_manager.h"

namespace game {
namespace {

class HudPiecesTest : public ::testing::Test {
  protected:
    // The statics outlive any one test, so both are reset first and calculateStats then works from
    // a reset sheet.
    HudPiecesTest() {
        gameManager::reset();
        characterSheet::reset();
        characterSheet::calculateStats(true);
    }
    // This body runs before the runtime member is destroyed, so the statics are cleared while the
    // scene still exists.
    ~HudPiecesTest() override {
        gameManager::reset();
        characterSheet::reset();
    }

    engine::Runtime runtime;
};

TEST_F(HudPiecesTest, TheLevelScenePublishesBothBarsAndAPlayerMadeLaterFindsTheNotice) {
    runtime.registerScene(2, buildLevelScene);
    runtime.loadScene(2);
    ASSERT_TRUE(gameManager::playerHPSlider);
    ASSERT_TRUE(gameManager::enemyHPSlider);
    const HPBar* playerBar = gameManager::playerHPSlider->object().getComponent<HPBar>();
    ASSERT_NE(playerBar, nullptr);
    EXPECT_TRUE(playerBar->magazineBar) << "the player's bar carries the magazine bar";
    EXPECT_EQ(playerBar->elementalColors.size(), 6u);
    const HPBar* enemyBar = gameManager::enemyHPSlider->object().getComponent<HPBar>();
    EXPECT_TRUE(enemyBar->enemyName);
    EXPECT_TRUE(enemyBar->enemyDescription);
    ASSERT_TRUE(gameManager::CFAttackButton);
    EXPECT_NE(gameManager::CFAttackButton->getComponent<shootButtonFill>(), nullptr);

    // The generator makes the player once the level stands.
    engine::Object& player =
        runtime.scene().instantiate(playerTemplate::shipped().recipe(), {0, 5, 0});
    const shooting& gun = *player.getComponent<shooting>();
    ASSERT_TRUE(gun.reloadingText);
    EXPECT_EQ(gun.reloadingText->name(), shooting::reloadingNoticeName);
    EXPECT_FALSE(gun.reloadingText->activeSelf()) << "hidden until a recharge";
}

TEST_F(HudPiecesTest, TouchControlsWithoutAnAttackButtonAreRefusedByName) {
    engine::Object& controls = runtime.scene().createObject("bareControls");
    // Only std::invalid_argument is caught; another exception type escapes and fails the test.
    try {
        buildCombatHud(runtime.scene(), controls);
        FAIL() << "accepted touch controls without an attack button";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("bareControls"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace game
