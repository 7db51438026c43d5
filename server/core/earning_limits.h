#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "server/store/database.h"

namespace server {

// How fast a player can earn, whatever requests are made: the pace at which an honest game
// clears levels, finds protocols and watches reward videos, with room to spare.
struct EarningLimits {
    // Off: no allowance is kept (load tests that credit far faster than anyone plays).
    bool enabled = true;
    // The shortest time a level takes. Each level pays at most two of the largest money payouts
    // (its reward and the sales of found items) and raises the highest difficulty by one.
    std::chrono::seconds level_seconds{5};
    // Levels' worth that may be taken at once before the pace counts.
    int level_burst = 10;
    // Protocols granted: a burst, then one per `item_grant_seconds`.
    int item_grant_burst = 40;
    std::chrono::seconds item_grant_seconds{2};
    // Rewarded videos paid in any 24 hours.
    int video_rewards_per_day = 10;
    // The skin shop's gold, which a run earns by its score and the menu credits when the run
    // is over: at most `gold_per_level` a level on average, and `gold_burst` at once (a run of
    // fifty levels and more).
    int gold_per_level = 100;
    int gold_burst = 5000;
};

// One per-player allowance: `capacity` units that refill steadily over `refill`.
struct Allowance {
    std::string kind;  // its name in the table and in the refusal
    std::int64_t capacity = 0;
    std::chrono::milliseconds refill{0};
};

// The allowances the server functions draw on.
Allowance money_payouts(const EarningLimits& limits);
Allowance difficulty_raises(const EarningLimits& limits);
Allowance item_grants(const EarningLimits& limits);
Allowance video_rewards(const EarningLimits& limits);
Allowance gold_payouts(const EarningLimits& limits);

// Milli-units of the money allowance that a payout of `amount` uses when the largest payout is
// `largest`: a full payout uses 1000.
std::int64_t payout_units(std::int32_t amount, std::int32_t largest);

// Takes `units` of the player's allowance inside the caller's transaction (the player's row is
// locked). More than is left throws 429 earning_limit naming the allowance and when it allows
// the request again; limits that are off take nothing.
void take_allowance(Transaction& tx, const std::string& player_id, const EarningLimits& limits,
                    const Allowance& allowance, std::int64_t units);

}  // namespace server
