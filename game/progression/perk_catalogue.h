#pragma once

#include <span>
#include <string_view>

#include "game/core/weapon.h"
#include "game/progression/upgrade_set.h"

namespace game {

// What one perk flag grants and the text shown for it. A flag goes either to a weapon of the
// stat sheet's loadout (index 0 primary, 1 secondary) or to one of the sheet's own perk flags.
struct perkGrant {
    std::string_view flag;
    bool upgradeSet::*carried;
    // -1 for a sheet flag.
    int loadoutIndex;
    bool weapon::*weaponFlag;
    bool* sheetFlag;
    std::string_view text;

    // Sets the target to true. Throws std::logic_error naming the flag when the weapon slot is
    // empty.
    void grant() const;
};

// Every perk flag in the order in which a taken perk is granted; when several flags of a perk
// are set the text of the last one stays shown.
std::span<const perkGrant> perkCatalogue();

// The text shown for a taken perk: that of its last flag in catalogue order; empty for a perk
// with no flag.
std::string_view perkText(const upgradeSet& perk);

// The entry of the flag named `flag`, or nullptr for a name no perk can carry.
const perkGrant* findPerkFlag(std::string_view flag);

}  // namespace game
