#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/store/database.h"

namespace server {

// Player statistics: name -> int32. A value records when it was reached, which orders equal
// values on the leaderboards.
std::vector<std::pair<std::string, std::int32_t>> statistics_of(Database& db,
                                                                const std::string& player_id);
// The statement statistics_of reads with ($1: the player), for a caller that sends it itself,
// and its rows as statistics_of answers them.
extern const std::string_view statistics_statement;
std::vector<std::pair<std::string, std::int32_t>> statistics_from(const Rows& rows);

// The server function that alone writes the statistic, for the reserved ones (the highest
// difficulty, the paragon levels).
std::optional<std::string> statistic_writer(const std::string& name);

// One statistic of the player, 0 when it was never written.
std::int32_t statistic_value(Transaction& tx, const std::string& player_id,
                             const std::string& name);

// Sets one statistic inside the caller's transaction; the name must already be checked.
void set_statistic(Transaction& tx, const std::string& player_id, const std::string& name,
                   std::int32_t value);

// Checks the name, then writes the statistic in a transaction of its own. The profile
// statistics (highest difficulty, paragon levels) are refused with 403 statistic_reserved
// naming the server function that writes them.
void write_statistic(Database& db, const std::string& player_id, const std::string& name,
                     std::int32_t value);

}  // namespace server
