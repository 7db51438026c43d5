#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace server::testing {

// Writes a player's stored state straight into the database, as if played for: balances
// (code -> amount) and statistics (name -> value). Tests start from a state that only a long
// honest game would reach.
void seed_profile(const std::string& database_url, const std::string& player_id,
                  const nlohmann::json& balances, const nlohmann::json& statistics = {});

}  // namespace server::testing
