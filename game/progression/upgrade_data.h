#pragma once

#include <memory>
#include <string>

#include "game/progression/upgrade_set.h"

namespace game {

// The data asset of one perk. Shared: the perk lists, the pools and the inventory view of taken
// perks refer to the same asset.
struct UpgradeData {
    // The asset's own name, for designers' lists and messages.
    std::string name;
    std::shared_ptr<const upgradeSet> data = std::make_shared<upgradeSet>();
};

}  // namespace game
