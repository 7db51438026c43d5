/*
 * Tests the power against the int32 range before rounding, so that a large level gives
 * largestAmount instead of making sheetRound throw.
 */
#include "rules/capped_numbers.h"

#include <cmath>

#include "rules/sheet_rounding.h"

namespace rules {

std::int32_t cappedPower(std::int32_t level, std::int32_t offset, float exponent) {
    const float base = static_cast<float>(std::int64_t{level < 0 ? 0 : level} + offset);
    if (std::pow(base, exponent) >= 2147483648.0f) return largestAmount;
    return sheetRound(base, exponent);
}

}  // namespace rules
