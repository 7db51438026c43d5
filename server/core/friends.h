#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/store/database.h"

namespace server {

struct Friend {
    std::string player_id;
    std::optional<std::string> display_name;
};

// The kinds of id a friend may be named by; also the request field of each.
enum class FriendIdKind { player_id, username, email, display_name };

// The caller's friends in the order they were added.
std::vector<Friend> friends_of(Database& db, const std::string& player_id);

// Adds, one way, the player that `id` names. 404 player_not_found when none does, 400 for the
// caller itself, 409 already_friends when added before.
Friend add_friend(Database& db, const std::string& player_id, FriendIdKind kind,
                  const std::string& id);

// The request field of each kind: "player_id", "username", "email", "display_name".
const char* friend_id_field(FriendIdKind kind);

}  // namespace server
