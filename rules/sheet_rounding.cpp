/*
 * Computes powers in single precision and rounds them to int32, throwing std::out_of_range instead
 * of converting a value that does not fit.
 */
#include "rules/sheet_rounding.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace rules {

std::int32_t roundHalfEven(float value) {
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4; NaN and infinity pass through
    // to the check below.
    const float rounded = std::nearbyint(value);
    // 2^31 is exactly representable; every float below it and >= -2^31 fits an int32.
    if (!std::isfinite(rounded) || rounded >= 2147483648.0f || rounded < -2147483648.0f) {
        throw std::out_of_range("cannot round " + std::to_string(value) + " to a 32-bit integer");
    }
    return static_cast<std::int32_t>(rounded);
}

std::int32_t sheetRound(float base, float exponent) {
    const float power = std::pow(base, exponent);
    if (!std::isfinite(power)) {
        throw std::out_of_range(std::to_string(base) + " raised to " + std::to_string(exponent) +
                                " is not a finite number");
    }
    return roundHalfEven(power);
}

}  // namespace rules
