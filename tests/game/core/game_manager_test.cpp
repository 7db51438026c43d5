/*
 * Shows that the health bar updates set a slider's maximum before its value, that the player's and
 * the enemy's bars are separate, and that an update is harmless once the bar's object is
 * destroyed.
 */
#include "game/core/game_manager.h"

#include <gtest/gtest.h>

#include "engine/scene/runtime.h"
#include "engine/ui/slider.h"

namespace game {
namespace {

TEST(GameManagerTest, HealthBarsTakeTheMaximumBeforeTheValue) {
    gameManager::reset();
    engine::Runtime runtime;
    auto& player = runtime.scene().createObject("playerBar").addComponent<engine::ui::Slider>();
    auto& enemy = runtime.scene().createObject("enemyBar").addComponent<engine::ui::Slider>();
    // The old maximum is kept low on purpose. If the value were set first, 500 would be cut to 100
    // and would stay there after the maximum rose to 846.
    player.setMaxValue(100.0f);
    player.setValue(100.0f);
    gameManager::playerHPSlider = &player;
    gameManager::enemyHPSlider = &enemy;

    gameManager::updatePlayerHealthBar(500, 846);
    EXPECT_FLOAT_EQ(player.maxValue(), 846.0f);
    EXPECT_FLOAT_EQ(player.value(), 500.0f) << "a value above the old maximum is kept";
    gameManager::updateEnemyHealthBar(0, 40);
    EXPECT_FLOAT_EQ(enemy.maxValue(), 40.0f);
    EXPECT_FLOAT_EQ(enemy.value(), 0.0f);
    EXPECT_FLOAT_EQ(player.value(), 500.0f) << "each bar has its own entry";

    runtime.scene().destroy(enemy.object());
    gameManager::updateEnemyHealthBar(10, 40);  // the bar is gone: nothing to update
    gameManager::reset();
}

}  // namespace
}  // namespace game
