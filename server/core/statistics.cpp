/*
 * Reads and writes a player's named int32 statistics. write_statistic checks the name, refuses
 * reserved ones and then calls set_statistic in its own transaction; set_statistic makes neither
 * check, so code already inside a transaction can write reserved names through it. Bulk reads
 * share one statement and one row converter.
 */
#include "server/core/statistics.h"

#include <optional>

#include "rules/paragon_prices.h"
#include "server/core/clock.h"
#include "server/core/form_rules.h"
#include "server/core/service_error.h"

namespace server {

std::optional<std::string> statistic_writer(const std::string& name) {
    // An empty answer means that write_statistic may write the name directly.
    if (name == "HighestDifficulty") return "UpdateHighestDifficulty";
    for (const auto& upgrade : rules::paragonUpgrades)
        if (upgrade.statistic == name) return std::string(upgrade.function);
    return std::nullopt;
}

// statistics_from reads these columns by position, name at 0 and value at 1, so the two must
// change together.
const std::string_view statistics_statement =
    "SELECT name, value FROM statistics WHERE player_id = $1 ORDER BY name";

std::vector<std::pair<std::string, std::int32_t>> statistics_from(const Rows& rows) {
    std::vector<std::pair<std::string, std::int32_t>> result;
    result.reserve(rows.size());
    for (const auto& row : rows)
        result.emplace_back(row.text(0), static_cast<std::int32_t>(row.integer(1)));
    return result;
}

std::vector<std::pair<std::string, std::int32_t>> statistics_of(Database& db,
                                                                const std::string& player_id) {
    return statistics_from(db.read_statement(statistics_statement, {player_id}));
}

std::int32_t statistic_value(Transaction& tx, const std::string& player_id,
                             const std::string& name) {
    auto rows = tx.query("SELECT value FROM statistics WHERE player_id = $1 AND name = $2",
                         {player_id, name});
    return rows.empty() ? 0 : static_cast<std::int32_t>(rows[0].integer(0));
}

// Inserts or updates in one statement, in which statistics.value still means the old value. With
// 50 reached at time 1000, writing 50 at 2000 keeps 1000, while writing 60 stores 2000. Dropping
// to 40 and returning to 50 takes a new time.
void set_statistic(Transaction& tx, const std::string& player_id, const std::string& name,
                   std::int32_t value) {
    // The time reached stays when the value does not change, so rewriting a score keeps its rank.
    tx.execute(
        "INSERT INTO statistics (player_id, name, value, reached_at) VALUES ($1, $2, $3, $4) "
        "ON CONFLICT (player_id, name) DO UPDATE SET value = excluded.value, "
        "reached_at = CASE WHEN statistics.value = excluded.value THEN statistics.reached_at "
        "ELSE excluded.reached_at END",
        {player_id, name, std::int64_t{value}, unix_millis()});
}

void write_statistic(Database& db, const std::string& player_id, const std::string& name,
                     std::int32_t value) {
    FormProblems problems;
    // Both refusals come before the transaction opens, so a refused write never reaches the
    // database.
    problems.check("name", statistic_name_problem(name));
    problems.throw_if_any();
    if (auto writer = statistic_writer(name)) {
        const std::string problem = "is written only by the server function " + *writer;
        throw ServiceError(403, "statistic_reserved", name + " " + problem, {{"name", {problem}}});
    }
    with_write(db, [&](Transaction& tx) { set_statistic(tx, player_id, name, value); });
}

}  // namespace server
