#pragma once

#include <memory>
#include <vector>

#include "engine/scene/behaviour.h"
#include "game/progression/upgrade_data.h"

namespace game {

// The scene's lists of perk assets. When it starts it appends every listed perk to the
// roulette's pools, without clearing them, so each start adds one more reference to each perk.
class upgradeList : public engine::Behaviour {
  public:
    // Offered at difficulty 5 and below.
    std::vector<std::shared_ptr<const UpgradeData>> tutorialUpgrades;
    // Offered at difficulty 6 and above.
    std::vector<std::shared_ptr<const UpgradeData>> upgrades;

    // Throws std::invalid_argument naming the object and the entry when an entry is empty.
    void start() override;
};

}  // namespace game
