/*
 * Fills one perk entry from its asset whenever it is enabled, by matching the perk's flags against
 * the catalogue and what the player owns.
 */
#include "game/loot/inventory_upgrade_list.h"

#include <stdexcept>

#include "engine/scene/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/character_sheet.h"
#include "game/progression/perk_catalogue.h"
#include "game/progression/upgrade_data.h"

namespace game {

void inventoryUpgradeList::onEnable() {
    if (!data || !data->data)
        throw std::invalid_argument("inventoryUpgradeList on '" + object().name() +
                                    "' has no perk asset");
    upgradeNames = data->data;
    if (img) img->sprite = upgradeNames->sprite;
    calculate();
}

void inventoryUpgradeList::calculate() {
    score = 0;
    // The catalogue holds every sheet flag and each weapon flag once per weapon kind.
    for (const perkGrant& grant : perkCatalogue()) {
        // Skips catalogue grants that this perk does not carry. For the rest, a null sheetFlag
        // means the flag lives on the weapon at loadoutIndex.
        if (!(*upgradeNames.*grant.carried)) continue;
        const bool owned = grant.sheetFlag
                               ? *grant.sheetFlag
                               : *characterSheet::loadout[static_cast<size_t>(grant.loadoutIndex)].*
                                     grant.weaponFlag;
        if (owned) ++score;
    }
    // A hidden entry does not recount by itself; it must be activated again.
    if (score == 0) object().setActive(false);
}

void inventoryUpgradeList::displayInfo(bool isOn) {
    // Switching off leaves the label alone, since another entry may have written to it.
    if (isOn && description) description->setText(displayText);
}

}  // namespace game
