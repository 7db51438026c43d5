#pragma once

#include <cstdint>

namespace rules {

// The skins the menu's shop holds, and what unlocking skin i costs in gold: 100 x i for skins
// 1 to 6, nothing for any other.
inline constexpr std::int32_t skinCount = 7;
std::int32_t skinPrice(std::int32_t index);

}  // namespace rules
