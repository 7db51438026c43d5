#pragma once

#include <cstdint>

namespace rules {

// Nearest integer with exact halves to the even neighbour (the current rounding mode's default).
// Throws std::out_of_range naming the value when it is not finite or does not fit 32 bits.
std::int32_t roundHalfEven(float value);
// The stat-sheet rounding: roundHalfEven of base^exponent computed in single precision.
std::int32_t sheetRound(float base, float exponent);

}  // namespace rules
