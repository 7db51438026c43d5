/*
 * Stores each player's key/value texts and a version counter kept on the player's row.
 * write_user_data checks the changes, applies them, measures the result against the player's
 * limits and raises the version, all but the first step in one transaction. set_user_data_value is
 * the short path for code already in a transaction: it applies neither the checks nor the limits,
 * but raises the version the same way.
 */
#include "server/core/user_data.h"

#include <algorithm>

#include "server/core/service_error.h"

namespace server {
namespace {

constexpr std::size_t max_keys_per_write = 50;
constexpr std::size_t max_key_length = 64;
constexpr std::size_t max_value_bytes = 10'000;

// Looks at the request alone, without the database, so it can run before a transaction is opened.
// The first problem found is thrown.
void check(const std::vector<UserDataChange>& changes) {
    if (changes.size() > max_keys_per_write) {
        throw invalid_field(
            "data", "must not hold more than " + std::to_string(max_keys_per_write) + " keys");
    }
    for (const auto& [key, value] : changes) {
        // The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8 letters,
        // would be negative there and count as control characters.
        const bool control = std::any_of(key.begin(), key.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
        });
        if (key.empty() || key.size() > max_key_length || control) {
            throw invalid_field("data", "key \"" + key + "\" must be 1 to " +
                                            std::to_string(max_key_length) +
                                            " characters without control characters");
        }
        // A change without a value is a removal and has no size to check. An empty text is a value
        // and gets stored.
        if (value && value->size() > max_value_bytes) {
            throw invalid_field("data." + key, "must not be longer than " +
                                                   std::to_string(max_value_bytes) + " bytes");
        }
    }
}

void put_value(Transaction& tx, const std::string& player_id, const std::string& key,
               const std::string& value) {
    tx.execute(
        "INSERT INTO user_data (player_id, data_key, value) VALUES ($1, $2, $3) "
        "ON CONFLICT (player_id, data_key) DO UPDATE SET value = excluded.value",
        {player_id, key, value});
}

// Counts one more write of the player's user data; answers the new version.
std::int64_t next_data_version(Transaction& tx, const std::string& player_id) {
    // RETURNING gives the value after the increment, so a player at version 7 gets 8. No row means
    // the player is gone, and the throw leaves it to the surrounding transaction to drop what was
    // written before.
    auto rows = tx.query(
        "UPDATE players SET data_version = data_version + 1 WHERE id = $1 RETURNING data_version",
        {player_id});
    if (rows.empty()) throw ServiceError(404, "player_not_found", "This account no longer exists");
    return rows[0].integer(0);
}

}  // namespace

std::optional<std::string> user_data_value(Transaction& tx, const std::string& player_id,
                                           const std::string& key) {
    auto rows = tx.query("SELECT value FROM user_data WHERE player_id = $1 AND data_key = $2",
                         {player_id, key});
    if (rows.empty()) return std::nullopt;
    return rows[0].text(0);
}

std::int64_t set_user_data_value(Transaction& tx, const std::string& player_id,
                                 const std::string& key, const std::string& value) {
    // Each call counts as one write, so setting two keys through two calls raises the version by
    // 2.
    put_value(tx, player_id, key, value);
    return next_data_version(tx, player_id);
}

UserData read_user_data(Database& db, const std::string& player_id) {
    return with_read(db, [&](Transaction& tx) {
        UserData data;
        for (const auto& row : tx.query(
                 "SELECT data_key, value FROM user_data WHERE player_id = $1 ORDER BY data_key",
                 {player_id})) {
            data.entries.emplace_back(row.text(0), row.text(1));
        }
        auto version = tx.query("SELECT data_version FROM players WHERE id = $1", {player_id});
        // A missing player reads as version 0 with whatever entries were found, not as an error.
        data.data_version = version.empty() ? 0 : version[0].integer(0);
        return data;
    });
}

std::int64_t write_user_data(Database& db, const std::string& player_id,
                             const std::vector<UserDataChange>& changes,
                             const PlayerLimits& limits) {
    check(changes);
    // Both forms count bytes. SQLite's length() counts characters for text, hence the casts to
    // BLOB: key "name" with value "Zoë" is 4 + 4 = 8 bytes, where plain length() would give 7.
    // COALESCE turns the NULL sum of a player without rows into 0.
    const char* held_sql =
        db.dialect() == Dialect::sqlite
            ? "SELECT COUNT(*), COALESCE(SUM(length(CAST(data_key AS BLOB)) + "
              "length(CAST(value AS BLOB))), 0) FROM user_data WHERE player_id = $1"
            : "SELECT COUNT(*), COALESCE(SUM(octet_length(data_key) + octet_length(value)), 0) "
              "FROM user_data WHERE player_id = $1";
    return with_write(db, [&](Transaction& tx) {
        // Changes apply in list order, so for a repeated key the last one wins. Removing a key
        // that is not set matches no row and is no error.
        for (const auto& [key, value] : changes) {
            if (value) {
                put_value(tx, player_id, key, *value);
            } else {
                tx.execute("DELETE FROM user_data WHERE player_id = $1 AND data_key = $2",
                           {player_id, key});
            }
        }
        // Measured after the changes, so removals in the same write make room: a player at the key
        // limit can swap one key for another. Holding exactly the limit is allowed.
        const auto held = tx.query(held_sql, {player_id});
        if (static_cast<std::size_t>(held.at(0).integer(0)) > limits.max_user_data_keys) {
            throw ServiceError(409, "limit_exceeded",
                               "Your user data would hold more than the " +
                                   std::to_string(limits.max_user_data_keys) +
                                   " keys allowed; remove some first");
        }
        if (static_cast<std::size_t>(held.at(0).integer(1)) > limits.max_user_data_bytes) {
            throw ServiceError(409, "limit_exceeded",
                               "Your user data would hold more than the " +
                                   std::to_string(limits.max_user_data_bytes) +
                                   " bytes allowed; remove some first");
        }
        // Raised once per call, however many keys changed, even for an empty list.
        return next_data_version(tx, player_id);
    });
}

}  // namespace server
