#pragma once

#include <string_view>

namespace rules {

// The balances the game uses, by their two-letter codes.
inline constexpr std::string_view premiumCoins = "CC";
inline constexpr std::string_view money = "MO";
inline constexpr std::string_view energy = "EN";
inline constexpr std::string_view scrap = "SC";
// The skin shop's gold.
inline constexpr std::string_view gold = "GO";

}  // namespace rules
