/*
 * Turns a weapon's kind and variant into an element index, and an element index into its display
 * name; typeText chains the two lookups. Each index is checked before it reaches a table, so a bad
 * one throws instead of reading outside the array.
 */
#include "game/core/element.h"

#include <stdexcept>

namespace game::element {
namespace {

// The position in this list is the element index, so the numbers in the two tables below depend on
// its order.
constexpr std::array<std::string_view, count> names = {"Blue", "Red",    "Green",
                                                       "Cyan", "Orange", "Purple"};
// Variants 3-5 repeat the elements of 0-2: variant 4 gives 1 (Red) for a primary weapon and 4
// (Orange) for a secondary one.
constexpr std::array<int32_t, 6> primaryElements = {0, 1, 2, 0, 1, 2};
constexpr std::array<int32_t, 6> secondaryElements = {3, 4, 5, 3, 4, 5};

}  // namespace

std::string_view name(int32_t elementIndex) {
    if (elementIndex < 0 || elementIndex >= count)
        throw std::out_of_range("element index " + std::to_string(elementIndex) +
                                " is outside 0-5");
    return names[static_cast<size_t>(elementIndex)];
}

int32_t ofVariant(int32_t weaponKind, int32_t muzzleFlashIndex) {
    if (weaponKind != primaryKind && weaponKind != secondaryKind)
        throw std::out_of_range("weapon kind " + std::to_string(weaponKind) +
                                " is neither 0 (primary) nor 1 (secondary)");
    if (muzzleFlashIndex < 0 || muzzleFlashIndex >= 6)
        throw std::out_of_range("muzzleFlashIndex " + std::to_string(muzzleFlashIndex) +
                                " is outside 0-5");
    const auto& table = weaponKind == primaryKind ? primaryElements : secondaryElements;
    return table[static_cast<size_t>(muzzleFlashIndex)];
}

std::string typeText(int32_t weaponKind, int32_t muzzleFlashIndex) {
    return "Element Type: " + std::string(name(ofVariant(weaponKind, muzzleFlashIndex)));
}

}  // namespace game::element
