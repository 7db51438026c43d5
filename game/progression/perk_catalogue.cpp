#include "game/progression/perk_catalogue.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "game/core/character_sheet.h"

namespace game {
namespace {

// clang-format off
// The weapon flags, primary then secondary, then the sheet flags of their list.
const std::array<perkGrant, 22 + sheetPerkFlagCount> catalogue{{
    {"debuffArmor", &upgradeSet::debuffArmor, 0, &weapon::debuffArmor, nullptr,
     "Primary weapon now reduces armor"},
    {"debuffDamage", &upgradeSet::debuffDamage, 0, &weapon::debuffDamage, nullptr,
     "Primary weapon now reduces damage"},
    {"debuffDOTArmor", &upgradeSet::debuffDOTArmor, 0, &weapon::debuffDOTArmor, nullptr,
     "Primary weapon now reduces Burn Resistance"},
    {"debuffROF", &upgradeSet::debuffROF, 0, &weapon::debuffROF, nullptr,
     "Primary weapon now reduces rate of fire"},
    {"debuffSpeed", &upgradeSet::debuffSpeed, 0, &weapon::debuffSpeed, nullptr,
     "Primary weapon now reduces movement speed"},
    {"deathNova", &upgradeSet::deathNova, 0, &weapon::deathNova, nullptr,
     "When primary elements matched, causes nova when target die"},
    {"DOTHealth", &upgradeSet::DOTHealth, 0, &weapon::DOTHealth, nullptr,
     "When primary elements matched, inflicts Burn damage over time"},
    {"explosion", &upgradeSet::explosion, 0, &weapon::explosion, nullptr,
     "When primary elements matched, deal area of effect explosion"},
    {"knockbackBullets", &upgradeSet::knockbackBullets, 0, &weapon::knockbackBullets, nullptr,
     "Primary weapon knocks target away"},
    {"lightningNova", &upgradeSet::lightningNova, 0, &weapon::lightningNova, nullptr,
     "When primary elements matched, causes lightning nova"},
    {"lightningStrike", &upgradeSet::lightningStrike, 0, &weapon::lightningStrike, nullptr,
     "When primary elements matched, deal area of effect lightning strike"},
    {"debuffArmor1", &upgradeSet::debuffArmor1, 1, &weapon::debuffArmor, nullptr,
     "Secondary weapon now reduces armor"},
    {"debuffDamage1", &upgradeSet::debuffDamage1, 1, &weapon::debuffDamage, nullptr,
     "Secondary weapon now reduces damage"},
    {"debuffDOTArmor1", &upgradeSet::debuffDOTArmor1, 1, &weapon::debuffDOTArmor, nullptr,
     "Secondary weapon now reduces Burn Resistance"},
    {"debuffROF1", &upgradeSet::debuffROF1, 1, &weapon::debuffROF, nullptr,
     "Secondary weapon now reduces rate of fire"},
    {"debuffSpeed1", &upgradeSet::debuffSpeed1, 1, &weapon::debuffSpeed, nullptr,
     "Secondary weapon now reduces movement speed"},
    {"deathNova1", &upgradeSet::deathNova1, 1, &weapon::deathNova, nullptr,
     "When secondary elements matched, causes nova when target die"},
    {"DOTHealth1", &upgradeSet::DOTHealth1, 1, &weapon::DOTHealth, nullptr,
     "When secondary elements matched, inflicts Burn damage over time"},
    {"explosion1", &upgradeSet::explosion1, 1, &weapon::explosion, nullptr,
     "When secondary elements matched, deal area of effect explosion"},
    {"knockbackBullets1", &upgradeSet::knockbackBullets1, 1, &weapon::knockbackBullets, nullptr,
     "Secondary weapon knocks target away"},
    {"lightningNova1", &upgradeSet::lightningNova1, 1, &weapon::lightningNova, nullptr,
     "When secondary elements matched, causes lightning nova"},
    {"lightningStrike1", &upgradeSet::lightningStrike1, 1, &weapon::lightningStrike, nullptr,
     "When secondary elements matched, deal area of effect lightning strike"},
#define GAME_SHEET_PERK_GRANT(flag, text) \
    {#flag, &upgradeSet::flag, -1, nullptr, &characterSheet::flag, text},
    GAME_SHEET_PERK_FLAGS(GAME_SHEET_PERK_GRANT)
#undef GAME_SHEET_PERK_GRANT
}};
// clang-format on

}  // namespace

void perkGrant::grant() const {
    if (sheetFlag) {
        *sheetFlag = true;
        return;
    }
    const auto& target = characterSheet::loadout[static_cast<size_t>(loadoutIndex)];
    if (!target)
        throw std::logic_error("perk flag '" + std::string(flag) + "': loadout[" +
                               std::to_string(loadoutIndex) + "] holds no weapon");
    (*target).*weaponFlag = true;
}

std::span<const perkGrant> perkCatalogue() {
    return catalogue;
}

std::string_view perkText(const upgradeSet& perk) {
    std::string_view text;
    for (const perkGrant& entry : catalogue) {
        if (perk.*entry.carried) text = entry.text;
    }
    return text;
}

const perkGrant* findPerkFlag(std::string_view flag) {
    const auto* found = std::find_if(catalogue.begin(), catalogue.end(),
                                     [&](const perkGrant& entry) { return entry.flag == flag; });
    return found == catalogue.end() ? nullptr : found;
}

}  // namespace game
