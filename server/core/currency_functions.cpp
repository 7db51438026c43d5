/*
 * Moves a player's currencies on request from the game. The amount comes from the call's
 * parameters; purchases, video rewards and money payouts are held to a maximum from the rules, and
 * a larger amount is refused rather than trimmed. Earnings also use up an allowance before they
 * are credited, while spending goes straight to a debit. Each function answers with an empty JSON
 * object.
 */
#include <nlohmann/json.hpp>

#include "rules/conversion_offers.h"
#include "rules/currency_codes.h"
#include "rules/rewards.h"
#include "server/core/earning_limits.h"
#include "server/core/function_bodies.h"
#include "server/core/function_refusals.h"
#include "server/core/server_function_table.h"

namespace server {
namespace {

using nlohmann::json;

std::int32_t highest_difficulty(const FunctionContext& call) {
    return call.state.statistic(call.tx, "HighestDifficulty");
}

// Lists the valid costs for the refusal text: offers costing 10 and 50 give "10, 50".
std::string costs_of(rules::ConversionKind kind) {
    std::string costs;
    for (const auto& offer : rules::conversionOffers)
        if (offer.kind == kind) costs += (costs.empty() ? "" : ", ") + std::to_string(offer.cost);
    return costs;
}

// One shipped offer, found by its cost; the game may ask for less than the offer gives (an
// amount computed before the highest difficulty last rose), never more.
json convert(const FunctionContext& call, rules::ConversionKind kind) {
    const std::int32_t cost = call.params.number("cost");
    const auto offer = rules::findConversionOffer(kind, cost);
    if (!offer) {
        throw invalid_field("cost", "is " + std::to_string(cost) + ", not the cost of an offer (" +
                                        costs_of(kind) + ")");
    }
    // The limit is worked out from the difficulty stored on the server, not from anything in the
    // request.
    const std::int32_t highest = highest_difficulty(call);
    const std::int32_t most = rules::conversionAmount(*offer, highest);
    const std::int32_t amount = call.params.number("amount");
    // If the offer gives 500, a request for 450 is credited as 450 and one for 501 is refused.
    if (amount > most) {
        throw price_mismatch("amount", "is " + std::to_string(amount) + ", but this offer gives " +
                                           std::to_string(most) + " at highest difficulty " +
                                           std::to_string(highest));
    }
    // The offer's full cost is charged even when the game asks for less than the offer gives. The
    // debit comes first, so if it throws, nothing is credited.
    call.state.debit(std::string(rules::premiumCoins), offer->cost);
    call.state.credit(std::string(rules::conversionCurrency(kind)), amount);
    return json::object();
}

// The skin shop's gold is the only currency the menus change by code.
const std::string& gold_code(const FunctionContext& call) {
    const std::string& code = call.params.text("money");
    // The currency is named by the caller, so without this test the gold functions could be used
    // to change premium coins or energy.
    if (code != rules::gold) {
        throw invalid_field("money", "is \"" + code + "\": only \"" + std::string(rules::gold) +
                                         "\", the skin shop's gold, is changed this way");
    }
    return code;
}

}  // namespace

// The three purchases differ only in the kind of offer searched, so a cost that exists only among
// another kind's offers is refused.
json buy_energy(const FunctionContext& call) {
    return convert(call, rules::ConversionKind::energy);
}
json buy_money(const FunctionContext& call) {
    return convert(call, rules::ConversionKind::money);
}
json buy_scrap(const FunctionContext& call) {
    return convert(call, rules::ConversionKind::scrap);
}

json reward_video(const FunctionContext& call) {
    const std::int32_t amount = call.params.number("amount");
    if (amount > rules::videoRewardCoins) {
        throw price_mismatch("amount", "is " + std::to_string(amount) + ", but a video grants " +
                                           std::to_string(rules::videoRewardCoins));
    }
    // A video uses one unit of the allowance whatever its amount, and an amount of 0 uses none.
    if (amount > 0)
        take_allowance(call.tx, call.player_id, call.earning, video_rewards(call.earning), 1);
    call.state.credit(std::string(rules::premiumCoins), amount);
    return json::object();
}

json pay_money(const FunctionContext& call) {
    const std::int32_t highest = highest_difficulty(call);
    const std::int32_t largest = rules::largestMoneyPayout(highest);
    const std::int32_t amount = call.params.number("amount");
    if (amount > largest) {
        throw price_mismatch(
            "amount", "is " + std::to_string(amount) + ", but a payout at highest difficulty " +
                          std::to_string(highest) + " is at most " + std::to_string(largest));
    }
    // The units depend on this payout and the largest one allowed, where a video takes a flat 1.
    // The allowance is taken before the credit, so if it throws, no money is added.
    take_allowance(call.tx, call.player_id, call.earning, money_payouts(call.earning),
                   payout_units(amount, largest));
    call.state.credit(std::string(rules::money), amount);
    return json::object();
}

json consume_premium_coins(const FunctionContext& call) {
    call.state.debit(std::string(rules::premiumCoins), call.params.number("amount"));
    return json::object();
}

json consume_energy(const FunctionContext& call) {
    call.state.debit(std::string(rules::energy), call.params.number("amount"));
    return json::object();
}

// A run's gold, credited by the menu when the run is over, at the pace runs are played.
json add_gold(const FunctionContext& call) {
    const std::string& code = gold_code(call);
    const std::int32_t amount = call.params.number("amount");
    // Gold is limited by its sum: a payout of 120 takes 120 units. There is no separate maximum
    // for one call.
    take_allowance(call.tx, call.player_id, call.earning, gold_payouts(call.earning), amount);
    call.state.credit(code, amount);
    return json::object();
}

json take_gold(const FunctionContext& call) {
    // Both arguments are worked out before the debit runs, so a refused currency or amount changes
    // nothing.
    call.state.debit(gold_code(call), call.params.number("amount"));
    return json::object();
}

}  // namespace server
