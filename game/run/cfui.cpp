/*
 * Registers the touch controls in gameManager, through which exitBeacon hides them and
 * upgrade::notYet shows them.
 */
#include "game/run/cfui.h"

#include "game/core/game_manager.h"

namespace game {

void CFUI::awake() {
    gameManager::controlFreak = &object();
    gameManager::CFAttackButton = CFAttackButton;
    gameManager::CFSwapButton = CFSwapButton;
}

}  // namespace game
