/*
 * Passes health values on to whichever bars are currently published, and empties the registry.
 */
#include "game/core/game_manager.h"

#include "engine/ui/slider.h"

namespace game {
namespace {

void updateBar(const engine::Ref<engine::ui::Slider>& bar, int32_t value, int32_t maxValue) {
    if (!bar) return;
    // The maximum goes first, so the new value is not set against the previous maximum.
    bar->setMaxValue(static_cast<float>(maxValue));
    bar->setValue(static_cast<float>(value));
}

}  // namespace

void gameManager::updatePlayerHealthBar(int32_t value, int32_t maxValue) {
    updateBar(playerHPSlider, value, maxValue);
}

void gameManager::updateEnemyHealthBar(int32_t value, int32_t maxValue) {
    updateBar(enemyHPSlider, value, maxValue);
}

void gameManager::reset() {
    // The entries are static and keep their contents until overwritten, so an entry added to the
    // registry needs its own line here.
    difficultyModifier = 0;
    playerReference.reset();
    nearestEnemy.reset();
    cineController.reset();
    playerHPSlider.reset();
    enemyHPSlider.reset();
    lootWindow.reset();
    protocolWindow.reset();
    upgradePanel.reset();
    gameOverWindow.reset();
    controlFreak.reset();
    CFAttackButton.reset();
    CFSwapButton.reset();
}

}  // namespace game
