/*
 * Expands the flag lists that also declare the fields of upgradeSet into one constant table, so a
 * flag added to a list gains its field and its entry together. Each entry ties a perk's field to
 * its target by pointer, which lets the lookups here and the granting loop in upgrade::selectSlot
 * work without naming a flag.
 */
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
const std::array<perkGrant, 2 * weaponPerkFlagCount + sheetPerkFlagCount> catalogue{{
#define GAME_PRIMARY_PERK_GRANT(flag, primaryText, secondaryText) \
    {#flag, &upgradeSet::flag, 0, &weapon::flag, nullptr, primaryText},
    GAME_WEAPON_PERK_FLAGS(GAME_PRIMARY_PERK_GRANT)
#undef GAME_PRIMARY_PERK_GRANT
#define GAME_SECONDARY_PERK_GRANT(flag, primaryText, secondaryText) \
    {#flag "1", &upgradeSet::flag##1, 1, &weapon::flag, nullptr, secondaryText},
    GAME_WEAPON_PERK_FLAGS(GAME_SECONDARY_PERK_GRANT)
#undef GAME_SECONDARY_PERK_GRANT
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
    // The weapon is looked up at grant time, so the flag lands on what the slot holds then. Sheet
    // entries carry index -1 and must have returned above, as the cast would make it a huge index.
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
        // There is no early exit: a perk with a primary flag and a sheet flag ends up with the
        // sheet text, which comes later in the table.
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
