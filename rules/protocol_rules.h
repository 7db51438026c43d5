#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rules {

// Scrap to raise a protocol of level L to L + 1: 3 x L.
std::int32_t protocolUpgradePrice(std::int32_t level);
// What selling a protocol of level L pays: L + 1.
std::int32_t protocolSaleValue(std::int32_t level);

// Equip state of a protocol: -1 new, 0 in the collection, 1..protocolEquipSlots equipped in
// that slot (the stat sheet counts six equipped protocols).
inline constexpr std::int32_t newProtocol = -1;
inline constexpr std::int32_t protocolEquipSlots = 6;

// The protocol icons; a protocol's image index lies below this.
inline constexpr std::int32_t protocolImageCount = 12;

// The four kinds by the main stat they raise (item data stats 0-3, in that order).
inline constexpr std::array<std::string_view, 4> protocolKindNames = {
    "Longetivity Protocol", "Offensive Protocol", "Fortification Protocol", "Immunity Protocol"};
// Name prefixes by how many of the five secondary stats (item data stats 4-8) are 1.
inline constexpr std::array<std::string_view, 6> protocolTierPrefixes = {
    "", "Lite ", "Improved ", "Stable ", "Superior ", "Supercharged "};

// A protocol as a drop rolls it: its icon and the nine stats of the item data string.
struct ProtocolRoll {
    std::int32_t imageIndex = 0;
    std::array<std::int32_t, 9> stats{};
};

// What makes the roll one no drop can make (a main stat that is not exactly one of the four at
// 1 or 2, a secondary stat other than 0 or 1, an icon that does not exist), or nothing.
std::optional<std::string> protocolRollProblem(const ProtocolRoll& roll);
// The name a drop gives a valid roll: its tier prefix followed by its kind's name.
std::string protocolName(const ProtocolRoll& roll);

}  // namespace rules
