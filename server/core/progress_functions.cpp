/*
 * Function bodies that move a player's progress: bought paragon levels, the highest difficulty,
 * the client version and the reported statistics. The raising ones read the stored level from the
 * batch's state, let level_raise judge the requested one, pay with money or allowance, and store
 * exactly one level more. As the state is shared by the batch, a second run sees what the first
 * one raised.
 */
#include <nlohmann/json.hpp>

#include "rules/currency_codes.h"
#include "rules/paragon_prices.h"
#include "server/core/earning_limits.h"
#include "server/core/function_bodies.h"
#include "server/core/level_raise.h"
#include "server/core/server_function_table.h"

namespace server {
namespace {

using nlohmann::json;

const std::string highest_difficulty = "HighestDifficulty";

// The level after the stored one, bought with money at the shared price: the key's value is the
// level asked for, "cost" what the game offers to pay for it.
json buy_paragon_level(const FunctionContext& call, const rules::ParagonUpgrade& upgrade) {
    const std::string statistic(upgrade.statistic);
    const std::int32_t stored = call.state.statistic(call.tx, statistic);
    // A level already reached is answered as a success without charge, so a repeated request does
    // not pay twice.
    if (level_raise(statistic, stored, call.params.number(statistic)) ==
        LevelRaise::already_there) {
        return json::object();
    }
    // The price follows from the stored level, not from the request: with 3 stored,
    // paragonPrice(3) is charged and 4 is written. The offered cost is only checked against it.
    const std::int32_t price = rules::paragonPrice(stored);
    require_price("cost", call.params.number("cost"), price);
    call.state.debit(std::string(rules::money), price);
    call.state.set_statistic(call.tx, statistic, stored + 1);
    return json::object();
}

}  // namespace

json raise_highest_difficulty(const FunctionContext& call) {
    const std::int32_t stored = call.state.statistic(call.tx, highest_difficulty);
    // Kept the higher: a late or repeated raise never lowers what was reached.
    if (level_raise(highest_difficulty, stored, call.params.number(highest_difficulty)) ==
        LevelRaise::already_there) {
        return json::object();
    }
    // Taken only once a real raise is certain, so a repeated request uses up no allowance.
    take_allowance(call.tx, call.player_id, call.earning, difficulty_raises(call.earning), 1);
    call.state.set_statistic(call.tx, highest_difficulty, stored + 1);
    return json::object();
}

// The index picks the statistic, whose name is also the parameter key read from the call. The
// order of paragonUpgrades must therefore match the keys that the function table declares for
// these four bodies.
json buy_health(const FunctionContext& call) {
    return buy_paragon_level(call, rules::paragonUpgrades[0]);
}
json buy_damage(const FunctionContext& call) {
    return buy_paragon_level(call, rules::paragonUpgrades[1]);
}
json buy_armor(const FunctionContext& call) {
    return buy_paragon_level(call, rules::paragonUpgrades[2]);
}
json buy_burn_resistance(const FunctionContext& call) {
    return buy_paragon_level(call, rules::paragonUpgrades[3]);
}

json set_version(const FunctionContext& call) {
    call.tx.execute("UPDATE players SET client_version = $2 WHERE id = $1",
                    {call.player_id, std::int64_t{call.params.number("VersionValue")}});
    return json::object();
}

json update_player_stats(const FunctionContext& call) {
    // The first argument is the name the value is stored under, so changing its spelling would
    // start a new statistic and leave the old rows behind.
    call.state.set_statistic(call.tx, "HightScore", call.params.number("playerHS"));
    call.state.set_statistic(call.tx, "Level", call.params.number("playerLevel"));
    call.state.set_statistic(call.tx, "Money", call.params.number("playerMoney"));
    return {{"messageValue", "Statistics updated"}};
}

}  // namespace server
