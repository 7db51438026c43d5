/*
 * Starts a run from a menu card, taking the energy first when a ranked run has a price.
 */
#include "game/run/level_select.h"

#include "engine/ui/toggle.h"
#include "game/core/scene_system.h"
#include "game/online/play_fab_saves.h"

namespace game {

void levelSelect::enterGame(bool rank) {
    SceneSystem::isRank = rank;
    if (rank && PlayFabSaves::highestDifficulty >= rankedCostFrom) {
        if (PlayFabSaves::energy < rankedEnergyCost) {
            if (storeToggle) storeToggle->setIsOn(true);
            // With too little energy nothing is spent and no level loads.
            return;
        }
        PlayFabSaves::ConsumeEnergy(rankedEnergyCost);
    }
    if (loadingScreen) loadingScreen->setActive(true);
    SceneSystem::startGame(startingDifficulty);
}

}  // namespace game
