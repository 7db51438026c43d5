#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/store/database.h"

namespace server {

struct UserData {
    std::vector<std::pair<std::string, std::string>> entries;  // ordered by key
    std::int64_t data_version = 0;
};

// One change of a write: a key set to a text, or removed (no text).
using UserDataChange = std::pair<std::string, std::optional<std::string>>;

UserData read_user_data(Database& db, const std::string& player_id);

// Checks every key and value, applies the changes together and answers the new data version
// (one more per write).
std::int64_t write_user_data(Database& db, const std::string& player_id,
                             const std::vector<UserDataChange>& changes);

}  // namespace server
