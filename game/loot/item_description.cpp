/*
 * Builds the description texts of equipment from an item's stats and its weapon. The stat lines
 * can stand alone or be followed by the weapon lines, as the slot demands.
 */
#include "game/loot/item_description.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

#include "game/core/character_sheet.h"
#include "game/core/element.h"
#include "game/core/loot_stats.h"
#include "game/core/weapon.h"

namespace game::itemDescription {

std::string statLines(const lootStats& item) {
    const std::array<std::pair<std::string_view, int32_t>, 8> lines = {{
        {"Max Health +", item.maxHealth},
        {"Armor +", item.armor},
        {"Burn Resistance +", item.dotArmor},
        {"Status Duration +", item.statusDuration},
        {"Hazard Duration +", item.hazardDuration},
        {"Move Speed +", item.speed},
        {"Rate of Fire +", item.atkSpeed},
        {"Status Resistance +", item.statusRes},
    }};
    std::string text;
    for (const auto& [label, value] : lines) {
        // Leaving out zero stats makes the text empty for an item without bonuses, and callers can
        // test for that.
        if (value > 0) text += std::string(label) + std::to_string(value) + "\n";
    }
    return text;
}

std::string weaponLines(const weapon& gun, int32_t weaponKind) {
    char recharge[32];
    // Formatted separately because std::to_string would print six decimals: 2.34 becomes "2.3".
    // snprintf cuts off an oversized number rather than overrunning the buffer.
    std::snprintf(recharge, sizeof recharge, "%.1f", static_cast<double>(gun.reloadSpeed));
    return "Damage: " + std::to_string(gun.Damage) + "\nRate of Fire: " + std::to_string(gun.ROF) +
           "\nRecharge Speed: " + recharge +
           "\nMagazine Size: " + std::to_string(gun.magazineSize) + "\n" +
           element::typeText(weaponKind, gun.muzzleFlashIndex);
}

std::string of(const lootStats& item, int32_t slot) {
    // Each stat line ends with a line break, so the weapon lines can be appended directly.
    std::string text = statLines(item);
    if (slot == characterSheet::primaryWeaponSlot)
        text += weaponLines(*item.loadout[0], element::primaryKind);
    else if (slot == characterSheet::secondaryWeaponSlot)
        text += weaponLines(*item.loadout[1], element::secondaryKind);
    return text;
}

}  // namespace game::itemDescription
