#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// The six elements of weapons, enemies and health bars, by element index 0-5.
namespace element {

inline constexpr int32_t count = 6;

// Display name of an element index ("Blue", "Red", "Green", "Cyan", "Orange", "Purple").
// Throws std::out_of_range naming the index when it is not 0-5.
std::string_view name(int32_t elementIndex);

// The two weapon kinds: index 0 primary (elements 0-2), 1 secondary (elements 3-5).
inline constexpr int32_t primaryKind = 0;
inline constexpr int32_t secondaryKind = 1;

// Element of a weapon of `weaponKind` whose variant index is `muzzleFlashIndex` (0-5).
// Throws std::out_of_range naming the bad argument.
int32_t ofVariant(int32_t weaponKind, int32_t muzzleFlashIndex);

// The line the loot and inventory views print: "Element Type: " and the element's name.
std::string typeText(int32_t weaponKind, int32_t muzzleFlashIndex);

}  // namespace element
}  // namespace game
