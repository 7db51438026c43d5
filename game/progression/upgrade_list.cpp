/*
 * Empties both process-wide pools, which otherwise keep their references between levels.
 */
#include "game/progression/upgrade_list.h"

namespace game {

void UpgradeList::reset() {
    tutorialUpgrades.clear();
    allUpgrades.clear();
}

}  // namespace game
