#pragma once

#include <nlohmann/json_fwd.hpp>

namespace server {

struct FunctionContext;

// The bodies of the server functions. Each checks its parameters against what the backend
// computes from the stored state (the shared rules in rules/) and throws a ServiceError to refuse.

// Protocol items.
nlohmann::json grant_protocol(const FunctionContext& call);
nlohmann::json sell_protocol(const FunctionContext& call);
nlohmann::json upgrade_protocol(const FunctionContext& call);
nlohmann::json equip_protocol(const FunctionContext& call);

// Currencies.
nlohmann::json buy_energy(const FunctionContext& call);
nlohmann::json buy_money(const FunctionContext& call);
nlohmann::json buy_scrap(const FunctionContext& call);
nlohmann::json reward_video(const FunctionContext& call);
nlohmann::json pay_money(const FunctionContext& call);
nlohmann::json consume_premium_coins(const FunctionContext& call);
nlohmann::json consume_energy(const FunctionContext& call);
nlohmann::json add_gold(const FunctionContext& call);
nlohmann::json take_gold(const FunctionContext& call);

// Progress and the account's records.
nlohmann::json raise_highest_difficulty(const FunctionContext& call);
nlohmann::json buy_health(const FunctionContext& call);
nlohmann::json buy_damage(const FunctionContext& call);
nlohmann::json buy_armor(const FunctionContext& call);
nlohmann::json buy_burn_resistance(const FunctionContext& call);
nlohmann::json set_version(const FunctionContext& call);
nlohmann::json update_player_stats(const FunctionContext& call);

// The skin shop.
nlohmann::json unlock_skin(const FunctionContext& call);

}  // namespace server
