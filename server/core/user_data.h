#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/core/player_limits.h"
#include "server/store/database.h"

namespace server {

struct UserData {
    std::vector<std::pair<std::string, std::string>> entries;  // ordered by key
    std::int64_t data_version = 0;
};

// One change of a write: a key set to a text, or removed (no text).
using UserDataChange = std::pair<std::string, std::optional<std::string>>;

UserData read_user_data(Database& db, const std::string& player_id);

// One key of the player's user data inside the caller's transaction, if it is set.
std::optional<std::string> user_data_value(Transaction& tx, const std::string& player_id,
                                           const std::string& key);
// Sets one key inside the caller's transaction as one write; answers the new data version.
std::int64_t set_user_data_value(Transaction& tx, const std::string& player_id,
                                 const std::string& key, const std::string& value);

// Checks every key and value, applies the changes together and answers the new data version
// (one more per write). Refused with 409 limit_exceeded, changing nothing, when the player's
// data would pass the limits on keys or bytes.
std::int64_t write_user_data(Database& db, const std::string& player_id,
                             const std::vector<UserDataChange>& changes,
                             const PlayerLimits& limits);

}  // namespace server
