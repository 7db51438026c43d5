#pragma once

#include <cstdint>
#include <limits>

namespace rules {

inline constexpr std::int32_t largestAmount = std::numeric_limits<std::int32_t>::max();

// A price or reward past the int32 range stops at its top: no balance can reach it, so nothing
// past the range is ever paid or granted, and no stored level can make a formula throw.
inline std::int32_t capped(std::int64_t value) {
    if (value > largestAmount) return largestAmount;
    if (value < 0) return 0;
    return static_cast<std::int32_t>(value);
}

// The sheet rounding of (level + offset) ^ exponent for a stored level; levels below 0 count as 0
// and powers past the int32 range give largestAmount.
std::int32_t cappedPower(std::int32_t level, std::int32_t offset, float exponent);

}  // namespace rules
