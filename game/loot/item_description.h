#pragma once

#include <cstdint>
#include <string>

namespace game {

struct lootStats;
struct weapon;

// The texts the loot window and the inventory cards print for an equipment item.
namespace itemDescription {

// One line per stat above 0, in the order maxHealth, armor, dotArmor, statusDuration,
// hazardDuration, speed, atkSpeed, statusRes: the label ("Max Health +"), the value and a
// line break.
std::string statLines(const lootStats& item);

// The weapon's damage, rate of fire, recharge speed (one decimal), magazine size, each on its
// own line, then "Element Type: " and the element of its variant, with no line break after it.
// `weaponKind` is 0 for a primary weapon, 1 for a secondary. Throws std::out_of_range naming
// the variant when it is outside 0-5.
std::string weaponLines(const weapon& gun, int32_t weaponKind);

// The stat lines, followed by the weapon lines of the slot's weapon for the weapon slots 9
// (loadout[0]) and 10 (loadout[1]).
std::string of(const lootStats& item, int32_t slot);

}  // namespace itemDescription
}  // namespace game
