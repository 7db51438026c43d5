/*
 * Multiplies in 64 bits before capping, so high levels cannot overflow.
 */
#include "rules/paragon_prices.h"

#include "rules/capped_numbers.h"

namespace rules {

std::int32_t paragonPrice(std::int32_t level) {
    return capped(std::int64_t{5} * cappedPower(level, 10, 1.1f));
}

}  // namespace rules
