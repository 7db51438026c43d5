/*
 * Each kind of earning is metered by an allowance that fills as a player earns and drains steadily
 * with time. The functions for the single kinds turn the settings into a capacity and a refill
 * time, and take_allowance applies one of them to the player's stored row. That row holds only the
 * units used and when they were last updated, so the drain is worked out on the next request and
 * needs no timer.
 */
#include "server/core/earning_limits.h"

#include <algorithm>

#include "server/core/clock.h"
#include "server/core/service_error.h"

namespace server {
namespace {

constexpr std::int64_t payout = 1000;

// Both values are raised to at least 1 because take_allowance divides by each of them. A setting
// of 0 therefore still leaves an allowance of one unit.
Allowance allowance(std::string kind, std::int64_t capacity, std::chrono::milliseconds refill) {
    return {std::move(kind), std::max<std::int64_t>(capacity, 1),
            std::max(refill, std::chrono::milliseconds(1))};
}

}  // namespace

// With the defaults this is 10 * 2 * 1000 = 20000 units over 50 s, so the 5 s of one level give
// back 2000 units, two full payouts.
Allowance money_payouts(const EarningLimits& limits) {
    return allowance("money payouts", std::int64_t{limits.level_burst} * 2 * payout,
                     limits.level_seconds * limits.level_burst);
}

Allowance difficulty_raises(const EarningLimits& limits) {
    return allowance("difficulty raises", limits.level_burst,
                     limits.level_seconds * limits.level_burst);
}

Allowance item_grants(const EarningLimits& limits) {
    return allowance("item grants", limits.item_grant_burst,
                     limits.item_grant_seconds * limits.item_grant_burst);
}

Allowance video_rewards(const EarningLimits& limits) {
    return allowance("video rewards", limits.video_rewards_per_day, std::chrono::hours(24));
}

// The defaults give 5000 ms * 5000 / 100 = 250000 ms, which is 100 gold per 5 s level.
// Milliseconds are taken before the division so that less of the result is cut off.
Allowance gold_payouts(const EarningLimits& limits) {
    const auto level = std::chrono::duration_cast<std::chrono::milliseconds>(limits.level_seconds);
    return allowance("gold payouts", limits.gold_burst,
                     level * limits.gold_burst / std::max(limits.gold_per_level, 1));
}

// Rounds up, so even a tiny payout uses a unit: 1 of at most 3000 gives (1000 + 2999) / 3000 = 1.
std::int64_t payout_units(std::int32_t amount, std::int32_t largest) {
    if (amount <= 0) return 0;
    return (std::int64_t{amount} * payout + largest - 1) / std::max(largest, 1);
}

void take_allowance(Transaction& tx, const std::string& player_id, const EarningLimits& limits,
                    const Allowance& allowance, std::int64_t units) {
    if (!limits.enabled || units <= 0) return;
    const std::int64_t now = unix_millis();
    const std::int64_t refill_ms = allowance.refill.count();
    std::int64_t used = 0;
    const auto rows =
        tx.query("SELECT used, updated_at FROM allowances WHERE player_id = $1 AND kind = $2",
                 {player_id, allowance.kind});
    if (!rows.empty()) {
        // A clock that has stepped back counts as no time passed, so it cannot add to the used
        // units.
        const std::int64_t elapsed = std::max<std::int64_t>(0, now - rows[0].integer(1));
        // Widened: a long absence times a large capacity must not overflow.
        const long double drained =
            static_cast<long double>(elapsed) * allowance.capacity / refill_ms;
        // The comparison comes before the cast, so used never falls below 0 and a huge drained
        // value is never converted to an integer.
        used = drained >= rows[0].integer(0)
                   ? 0
                   : rows[0].integer(0) - static_cast<std::int64_t>(drained);
    }
    // Throwing here leaves the row as it was, so a refused request uses nothing. With capacity 40,
    // a refill of 80000 ms, 40 used and 1 wanted, the wait is 2000 ms and the message says 3 s.
    if (used + units > allowance.capacity) {
        const std::int64_t wait_ms =
            ((used + units - allowance.capacity) * refill_ms + allowance.capacity - 1) /
            allowance.capacity;
        const int seconds = static_cast<int>(std::min<std::int64_t>(wait_ms / 1000 + 1, 86400));
        throw ServiceError(429, "earning_limit",
                           "The " + allowance.kind + " of this account are used up for now; try " +
                               "again in " + std::to_string(seconds) + " s");
    }
    tx.execute(
        "INSERT INTO allowances (player_id, kind, used, updated_at) VALUES ($1, $2, $3, $4) "
        "ON CONFLICT (player_id, kind) DO UPDATE SET used = excluded.used, "
        "updated_at = excluded.updated_at",
        {player_id, allowance.kind, used + units, now});
}

}  // namespace server
