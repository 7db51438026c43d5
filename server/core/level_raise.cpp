/*
 * Judges a requested level and an offered price against numbers the caller passes in, and throws
 * the refusal when one does not fit.
 */
#include "server/core/level_raise.h"

#include "server/core/function_refusals.h"

namespace server {

LevelRaise level_raise(const std::string& key, std::int32_t stored, std::int32_t requested) {
    if (requested <= stored) return LevelRaise::already_there;
    // Widened to 64 bits before subtracting, as 2147483647 minus a stored -1 would overflow 32
    // bits.
    if (std::int64_t{requested} - stored == 1) return LevelRaise::one_up;
    throw level_out_of_reach(key, "is " + std::to_string(requested) + ", but the stored level is " +
                                      std::to_string(stored) + ": at most " +
                                      std::to_string(std::int64_t{stored} + 1));
}

void require_price(const std::string& key, std::int32_t offered, std::int32_t price) {
    if (offered < price) {
        throw price_mismatch(
            key, "is " + std::to_string(offered) + ", below the price of " + std::to_string(price));
    }
}

}  // namespace server
