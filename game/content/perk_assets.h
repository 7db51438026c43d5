#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "game/progression/upgrade_data.h"

namespace game {

// The perk assets and the two lists of the level scene's perk list, from assets/perks/perks.json:
//   {"perks": [{"name": "swift", "sprite": "perk_buff", "flags": ["speedBuff"]}, ...],
//    "tutorialUpgrades": ["swift", ...], "upgrades": ["swift", ...]}
// A list names perks; the same asset may stand in both lists.
struct perkAssets {
    std::vector<std::shared_ptr<const UpgradeData>> perks;
    std::vector<std::shared_ptr<const UpgradeData>> tutorialUpgrades;
    std::vector<std::shared_ptr<const UpgradeData>> upgrades;
};

// Throws ContentError naming the file and the field for a malformed file, a perk without a
// flag, an unknown or repeated flag, a repeated perk name, or a list naming an unknown perk or
// holding fewer than the three perks a roulette draws.
perkAssets loadPerkAssets(const std::filesystem::path& file);

// The shipped perk assets, read once per process.
const perkAssets& shippedPerkAssets();

}  // namespace game
