/*
 * Keeps one player's balances and reserved statistics in two lists in memory while a batch runs.
 * load fills both with one query and must come first; credit and debit then work on the balances
 * alone, and write sends the changed ones in one statement at the end. Statistics take another
 * path: set_statistic writes them to the database at once and keeps the copy in step. restore puts
 * both lists back to an earlier mark.
 */
#include "server/core/player_state.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "rules/paragon_prices.h"
#include "server/core/service_error.h"
#include "server/core/statistics.h"

namespace server {
namespace {

constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();

// One look-up of the key per reserved statistic: SQLite would build a temporary index for a list
// of names.
static_assert(rules::paragonUpgrades.size() == 4, "the load names each reserved statistic");
// The first column tells load which list a row belongs to: 0 for a balance, 1 for a statistic. A
// further reserved statistic needs its own branch here and its own argument in load.
constexpr const char* load_statement =
    "SELECT 0, code, amount FROM balances WHERE player_id = $1 UNION ALL "
    "SELECT 1, name, value FROM statistics WHERE player_id = $1 AND name = $2 UNION ALL "
    "SELECT 1, name, value FROM statistics WHERE player_id = $1 AND name = $3 UNION ALL "
    "SELECT 1, name, value FROM statistics WHERE player_id = $1 AND name = $4 UNION ALL "
    "SELECT 1, name, value FROM statistics WHERE player_id = $1 AND name = $5 UNION ALL "
    "SELECT 1, name, value FROM statistics WHERE player_id = $1 AND name = $6";

// The rows come as one JSON array of [code, amount]; each balance is written as it now stands.
constexpr const char* write_postgresql =
    "INSERT INTO balances (player_id, code, amount) "
    "SELECT $1, b->>0, (b->>1)::bigint FROM json_array_elements($2::json) AS changed(b) "
    "ON CONFLICT (player_id, code) DO UPDATE SET amount = excluded.amount";
// Without WHERE true, SQLite's parser would take the ON after the SELECT's table for a join
// condition.
constexpr const char* write_sqlite =
    "INSERT INTO balances (player_id, code, amount) "
    "SELECT $1, json_extract(value, '$[0]'), json_extract(value, '$[1]') FROM json_each($2) "
    "WHERE true ON CONFLICT (player_id, code) DO UPDATE SET amount = excluded.amount";

// Reserved names are answered from memory, so each must be among those load asks for: one left out
// would read as 0 whatever the database holds.
bool reserved(const std::string& name) {
    return statistic_writer(name).has_value();
}

}  // namespace

PlayerState::PlayerState(Dialect dialect, std::string player_id)
    : dialect_(dialect), player_id_(std::move(player_id)) {}

void PlayerState::load(Transaction& tx) {
    // Rows are appended below and searches stop at the first match, so entries left from an
    // earlier attempt would hide the fresh ones.
    balances_.clear();
    statistics_.clear();
    const auto& paragon = rules::paragonUpgrades;
    const auto rows = tx.query(
        load_statement, {player_id_, std::string("HighestDifficulty"),
                         std::string(paragon[0].statistic), std::string(paragon[1].statistic),
                         std::string(paragon[2].statistic), std::string(paragon[3].statistic)});
    for (const auto& row : rows) {
        if (row.integer(0) == 0) {
            balances_.push_back(Balance{row.text(1), row.integer(2), false});
        } else {
            statistics_.push_back(
                Statistic{row.text(1), static_cast<std::int32_t>(row.integer(2))});
        }
    }
}

// A code without a row gets an entry of 0 that is not marked changed, so a refused debit leaves
// nothing for write to send. The reference points into the vector: a later call may add an entry
// and leave it dangling.
PlayerState::Balance& PlayerState::balance(const std::string& code) {
    auto found = std::find_if(balances_.begin(), balances_.end(),
                              [&](const Balance& each) { return each.code == code; });
    if (found != balances_.end()) return *found;
    return balances_.emplace_back(Balance{code, 0, false});
}

void PlayerState::credit(const std::string& code, std::int32_t amount) {
    Balance& held = balance(code);
    // Summed in 64 bits so that the check sees the true total: 2147483600 plus 100 gives
    // 2147483700, refused before the entry is touched.
    const std::int64_t after = held.amount + amount;
    if (after > most) {
        throw ServiceError(409, "balance_overflow",
                           "Crediting " + std::to_string(amount) + " " + code +
                               " would take the balance of " + std::to_string(held.amount) +
                               " past 2147483647");
    }
    held.amount = after;
    held.changed = true;
}

void PlayerState::debit(const std::string& code, std::int32_t amount) {
    // Returns before the look-up, so a free purchase neither adds an entry nor causes a write.
    if (amount == 0) return;
    Balance& held = balance(code);
    if (held.amount < amount) {
        throw ServiceError(409, "insufficient_funds",
                           "Insufficient funds: " + std::to_string(amount) + " " + code +
                               " needed, the balance is " + std::to_string(held.amount));
    }
    held.amount -= amount;
    held.changed = true;
}

std::int32_t PlayerState::statistic(Transaction& tx, const std::string& name) const {
    if (!reserved(name)) return statistic_value(tx, player_id_, name);
    auto found = std::find_if(statistics_.begin(), statistics_.end(),
                              [&](const Statistic& each) { return each.name == name; });
    return found == statistics_.end() ? 0 : found->value;
}

void PlayerState::set_statistic(Transaction& tx, const std::string& name, std::int32_t value) {
    // The database goes first: if it throws, the copy in memory still holds the old value. The
    // qualifier is needed because the member of the same name hides the free function.
    server::set_statistic(tx, player_id_, name, value);
    if (!reserved(name)) return;
    auto found = std::find_if(statistics_.begin(), statistics_.end(),
                              [&](const Statistic& each) { return each.name == name; });
    if (found == statistics_.end()) {
        statistics_.push_back(Statistic{name, value});
    } else {
        found->value = value;
    }
}

void PlayerState::restore(const Mark& mark) {
    // The changed marks come back with the amounts, so a balance that only the undone run touched
    // is not written.
    balances_ = mark.balances;
    statistics_ = mark.statistics;
}

void PlayerState::write(Transaction& tx) {
    nlohmann::json changed = nlohmann::json::array();
    // Gives for example [["AA",150],["BB",7]]. These are final amounts, not differences, which
    // holds only while the player's lock keeps other writers out.
    for (const Balance& each : balances_)
        if (each.changed) changed.push_back({each.code, each.amount});
    if (changed.empty()) return;
    // Its failure fails the whole batch.
    tx.send(dialect_ == Dialect::postgresql ? write_postgresql : write_sqlite,
            {player_id_, changed.dump()});
}

}  // namespace server
