/*
 * Reads one page of a statistic's ranking with one query and turns its rows into entries. Both
 * scopes select the same columns in the same order, so a single loop serves either result.
 */
#include "server/core/leaderboards.h"

#include <algorithm>

namespace server {

std::vector<LeaderboardEntry> leaderboard(Database& db, const std::string& statistic,
                                          LeaderboardScope scope, const std::string& caller,
                                          std::int64_t start, std::int64_t max_entries) {
    // A negative max_entries becomes LIMIT 0 and gives an empty page; 500 becomes 100.
    const std::int64_t count = std::clamp<std::int64_t>(max_entries, 0, leaderboard_page_limit);
    const std::int64_t offset = std::max<std::int64_t>(start, 0);
    auto rows = with_read(db, [&](Transaction& tx) {
        if (scope == LeaderboardScope::global) {
            return tx.query(
                "SELECT s.player_id, p.display_name, s.value FROM statistics s "
                "JOIN players p ON p.id = s.player_id WHERE s.name = $1 "
                "ORDER BY s.value DESC, s.reached_at, s.player_id LIMIT $2 OFFSET $3",
                {statistic, count, offset});
        }
        // The caller is matched by id beside the friends subquery, so their own row is ranked
        // among their friends'.
        return tx.query(
            "SELECT s.player_id, p.display_name, s.value FROM statistics s "
            "JOIN players p ON p.id = s.player_id WHERE s.name = $1 AND (s.player_id = $2 OR "
            "s.player_id IN (SELECT friend_id FROM friends WHERE player_id = $2)) "
            "ORDER BY s.value DESC, s.reached_at, s.player_id LIMIT $3 OFFSET $4",
            {statistic, caller, count, offset});
    });
    std::vector<LeaderboardEntry> entries;
    entries.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        // Positions count from the clamped offset, not from start: offset 20 gives the third row
        // (i = 2) position 22.
        entries.push_back({offset + static_cast<std::int64_t>(i), row.text(0), row.optional_text(1),
                           static_cast<std::int32_t>(row.integer(2))});
    }
    return entries;
}

}  // namespace server
