/*
 * Skin 3 costs 300, while skins 0 and 7 cost nothing.
 */
#include "rules/skin_prices.h"

namespace rules {

std::int32_t skinPrice(std::int32_t index) {
    return index >= 1 && index <= 6 ? 100 * index : 0;
}

}  // namespace rules
