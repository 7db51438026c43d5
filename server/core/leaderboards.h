#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/store/database.h"

namespace server {

struct LeaderboardEntry {
    std::int64_t position = 0;  // 0-based within the scope
    std::string player_id;
    std::optional<std::string> display_name;
    std::int32_t value = 0;
};

enum class LeaderboardScope { global, friends };

// The players holding the statistic, highest value first; equal values are ordered by who
// reached them first, then by player id, so pages never shuffle. At most 100 entries.
std::vector<LeaderboardEntry> leaderboard(Database& db, const std::string& statistic,
                                          LeaderboardScope scope, const std::string& caller,
                                          std::int64_t start, std::int64_t max_entries);

constexpr std::int64_t leaderboard_page_limit = 100;

}  // namespace server
