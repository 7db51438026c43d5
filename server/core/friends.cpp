#include "server/core/friends.h"

#include "server/core/form_rules.h"
#include "server/core/service_error.h"

namespace server {
namespace {

const char* lookup_sql(FriendIdKind kind) {
    switch (kind) {
        case FriendIdKind::player_id: return "SELECT id, display_name FROM players WHERE id = $1";
        case FriendIdKind::username:
            return "SELECT id, display_name FROM players WHERE username_key = $1";
        case FriendIdKind::email: return "SELECT id, display_name FROM players WHERE email = $1";
        case FriendIdKind::display_name:
            return "SELECT id, display_name FROM players WHERE display_name_key = $1";
    }
    return "";
}

const char* kind_words(FriendIdKind kind) {
    switch (kind) {
        case FriendIdKind::player_id: return "player id";
        case FriendIdKind::username: return "user name";
        case FriendIdKind::email: return "email";
        case FriendIdKind::display_name: return "display name";
    }
    return "";
}

}  // namespace

const char* friend_id_field(FriendIdKind kind) {
    switch (kind) {
        case FriendIdKind::player_id: return "player_id";
        case FriendIdKind::username: return "username";
        case FriendIdKind::email: return "email";
        case FriendIdKind::display_name: return "display_name";
    }
    return "";
}

std::vector<Friend> friends_of(Database& db, const std::string& player_id) {
    auto rows = with_read(db, [&](Transaction& tx) {
        return tx.query(
            "SELECT f.friend_id, p.display_name FROM friends f JOIN players p ON p.id = "
            "f.friend_id WHERE f.player_id = $1 ORDER BY f.seq",
            {player_id});
    });
    std::vector<Friend> result;
    for (const auto& row : rows) {
        result.push_back({row.text(0), row.is_null(1) ? std::nullopt : std::optional(row.text(1))});
    }
    return result;
}

Friend add_friend(Database& db, const std::string& player_id, FriendIdKind kind,
                  const std::string& id) {
    const std::string key = kind == FriendIdKind::player_id ? id : comparison_key(id);
    const std::string field = friend_id_field(kind);
    try {
        return with_write(db, [&](Transaction& tx) {
            auto found = tx.query(lookup_sql(kind), {key});
            if (found.empty()) {
                throw ServiceError(404, "player_not_found",
                                   std::string("No player has the ") + kind_words(kind) + " \"" +
                                       id + "\"",
                                   {{field, {"matches no player"}}});
            }
            Friend added{found[0].text(0),
                         found[0].is_null(1) ? std::nullopt : std::optional(found[0].text(1))};
            if (added.player_id == player_id) {
                throw ServiceError(400, "cannot_befriend_self", "You cannot add yourself as a friend",
                                   {{field, {"names you"}}});
            }
            tx.execute("INSERT INTO friends (player_id, friend_id) VALUES ($1, $2)",
                       {player_id, added.player_id});
            return added;
        });
    } catch (const DatabaseError& error) {
        if (error.kind() != DatabaseError::Kind::unique_violation) throw;
        throw ServiceError(409, "already_friends", "This player is already your friend",
                           {{field, {"is already your friend"}}});
    }
}

}  // namespace server
