#include "game/core/game_manager.h"

namespace game {

void gameManager::reset() {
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
