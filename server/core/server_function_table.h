#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "server/core/earning_limits.h"
#include "server/core/function_params.h"
#include "server/core/player_limits.h"
#include "server/core/player_state.h"
#include "server/store/database.h"

namespace server {

// What a function body works with: the transaction (the player's row is locked), the caller,
// the checked parameters, what the player may hold, the earning limits in force, and the
// player's balances and reserved statistics as its batch has them (change them there).
struct FunctionContext {
    Transaction& tx;
    const std::string& player_id;
    const FunctionParams& params;
    const PlayerLimits& limits;
    const EarningLimits& earning;
    PlayerState& state;
};

// A body throws a ServiceError to refuse; its transaction is then abandoned, undoing whatever
// it wrote.
using FunctionBody = nlohmann::json (*)(const FunctionContext&);

struct ServerFunction {
    std::string name;
    std::vector<ParamSpec> keys;
    FunctionBody body;
};

// The function of that name, or nullptr.
const ServerFunction* find_server_function(std::string_view name);

}  // namespace server
