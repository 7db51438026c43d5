/*
 * Feeds the records of the scene's two asset lists into the process-wide roulette pools on start,
 * after checking them.
 */
#include "game/progression/upgrade_list_behaviour.h"

#include <stdexcept>
#include <string>

#include "engine/scene/object.h"
#include "game/progression/upgrade_list.h"

namespace game {
namespace {

using assetList = std::vector<std::shared_ptr<const UpgradeData>>;

void requireFilled(const assetList& assets, const std::string& where) {
    // An empty list passes, but a null asset or null record does not, since appendAll and later
    // upgrade::drawSlot dereference them.
    for (size_t i = 0; i < assets.size(); ++i)
        if (!assets[i] || !assets[i]->data)
            throw std::invalid_argument(where + "[" + std::to_string(i) + "] holds no perk");
}

void appendAll(const assetList& assets, UpgradeList::pool& pool) {
    // The pool counts repeated pointers: starting a list of ten distinct perks twice on empty
    // pools leaves ten entries and a size of 20.
    for (const auto& asset : assets)
        pool.push_back(asset->data);
}

}  // namespace

void upgradeList::start() {
    const std::string where = "upgradeList on '" + object().name() + "': ";
    // Both lists are checked first, so a bad entry leaves both pools as they were.
    requireFilled(tutorialUpgrades, where + "tutorialUpgrades");
    requireFilled(upgrades, where + "upgrades");
    appendAll(tutorialUpgrades, UpgradeList::tutorialUpgrades);
    appendAll(upgrades, UpgradeList::allUpgrades);
}

}  // namespace game
