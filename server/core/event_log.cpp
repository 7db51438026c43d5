#include "server/core/event_log.h"

#include <stdexcept>

#include "server/core/clock.h"

namespace server {
namespace {

// The rows come as one JSON array of [function, parameters, outcome, time] and are numbered
// in array order after the player's last run (batches of a player take turns under its row
// lock), so that their numbers keep the order of the runs.
constexpr const char* insert_rows_postgresql =
    "INSERT INTO event_log (player_id, run, function_name, parameters, outcome, created_at) "
    "SELECT $1, last.run + n, r->>0, r->>1, r->>2, (r->>3)::bigint "
    "FROM json_array_elements($2::json) WITH ORDINALITY AS runs(r, n), "
    "(SELECT COALESCE(MAX(run), 0) AS run FROM event_log WHERE player_id = $1) AS last ORDER BY n";
// SQLite copies what an INSERT ... SELECT reads of its own table into a temporary table first:
// the last run comes as $3, read before.
constexpr const char* insert_rows_sqlite =
    "INSERT INTO event_log (player_id, run, function_name, parameters, outcome, created_at) "
    "SELECT $1, $3 + key + 1, json_extract(value, '$[0]'), json_extract(value, '$[1]'), "
    "json_extract(value, '$[2]'), json_extract(value, '$[3]') FROM json_each($2) ORDER BY key";
// A batch of one run (most batches), without the JSON; answers the run's number.
constexpr const char* insert_row_sqlite =
    "INSERT INTO event_log (player_id, run, function_name, parameters, outcome, created_at) "
    "SELECT $1, COALESCE(MAX(run), 0) + 1, $2, $3, $4, $5 FROM event_log WHERE player_id = $1 "
    "RETURNING run";

}  // namespace

EventLog::EventLog(Dialect dialect, std::size_t rows_kept)
    : dialect_(dialect), rows_kept_(rows_kept) {
    if (rows_kept_ < 1) {
        throw std::invalid_argument("event-log rows kept per player must be at least 1");
    }
}

void EventLog::begin(const std::string& player_id) {
    std::lock_guard lock(mutex_);
    pending_[player_id] = nlohmann::json::array();
}

void EventLog::add(const std::string& player_id, const std::string& function_name,
                   const std::string& parameters, const std::string& outcome) {
    nlohmann::json row = {function_name, parameters, outcome, unix_millis()};
    std::lock_guard lock(mutex_);
    pending_.at(player_id).push_back(std::move(row));
}

void EventLog::write(Transaction& tx, const std::string& player_id) {
    nlohmann::json rows;
    {
        std::lock_guard lock(mutex_);
        rows = pending_.at(player_id);
    }
    if (rows.empty()) return;
    if (dialect_ == Dialect::sqlite && rows.size() == 1)
        return write_one_sqlite(tx, player_id, rows[0]);
    // Neither answer is needed, and a failure of either fails the whole batch.
    if (dialect_ == Dialect::postgresql) {
        tx.send(insert_rows_postgresql, {player_id, rows.dump()});
    } else {
        const auto last = tx.query(
            "SELECT COALESCE(MAX(run), 0) FROM event_log WHERE player_id = $1", {player_id});
        tx.send(insert_rows_sqlite, {player_id, rows.dump(), last.at(0).integer(0)});
    }
    // Runs are numbered without gaps, so the rows kept are those above the last number less
    // the rows kept: found from the index's last entry, without reading them.
    tx.send(
        "DELETE FROM event_log WHERE player_id = $1 AND run <= (SELECT MAX(run) FROM event_log "
        "WHERE player_id = $1) - $2",
        {player_id, static_cast<std::int64_t>(rows_kept_)});
}

void EventLog::write_one_sqlite(Transaction& tx, const std::string& player_id,
                                const nlohmann::json& row) {
    // On SQLite an answer costs no round trip: the run's number tells whether the player has
    // rows to trim at all, which until its log is full it has not.
    const std::int64_t run =
        tx.query(insert_row_sqlite,
                 {player_id, row[0].get<std::string>(), row[1].get<std::string>(),
                  row[2].get<std::string>(), row[3].get<std::int64_t>()})
            .at(0)
            .integer(0);
    const auto kept = static_cast<std::int64_t>(rows_kept_);
    if (run > kept) {
        tx.execute("DELETE FROM event_log WHERE player_id = $1 AND run <= $2",
                   {player_id, run - kept});
    }
}

void EventLog::end(const std::string& player_id) {
    std::lock_guard lock(mutex_);
    pending_.erase(player_id);
}

}  // namespace server
