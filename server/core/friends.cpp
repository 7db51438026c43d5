/*
 * Lists a player's friends and adds new ones, found by any of four kinds of id. A table gives each
 * kind its request field, its wording and its lookup query, so add_friend follows one path for
 * them all. A friendship is stored in one direction: adding someone writes a row for the asking
 * player only.
 */
#include "server/core/friends.h"

#include "server/core/display_names.h"

#include "server/core/form_rules.h"
#include "server/core/service_error.h"

namespace server {
namespace {

// Each lookup must select the id first and the display name second, because add_friend reads the
// columns by position.
struct KindFacts {
    const char* field;  // the request field
    const char* words;  // how a message names it
    const char* lookup;
};

// The enum value is the index, so the rows must stay in the order of FriendIdKind and a new kind
// needs a row here.
const KindFacts& facts(FriendIdKind kind) {
    static const KindFacts table[] = {
        {"player_id", "player id", "SELECT id, display_name FROM players WHERE id = $1"},
        {"username", "user name", "SELECT id, display_name FROM players WHERE username_key = $1"},
        {"email", "email", "SELECT id, display_name FROM players WHERE email = $1"},
        {"display_name", "display name",
         "SELECT id, display_name FROM players WHERE display_name_key = $1"},
    };
    return table[static_cast<int>(kind)];
}

}  // namespace

const char* friend_id_field(FriendIdKind kind) {
    return facts(kind).field;
}

// The name is read from the players table each time, so a changed name shows at once; a player
// without one yields an empty optional.
std::vector<Friend> friends_of(Database& db, const std::string& player_id) {
    auto rows = with_read(db, [&](Transaction& tx) {
        return tx.query(
            "SELECT f.friend_id, p.display_name FROM friends f JOIN players p ON p.id = "
            "f.friend_id WHERE f.player_id = $1 ORDER BY f.seq",
            {player_id});
    });
    std::vector<Friend> result;
    for (const auto& row : rows) {
        result.push_back({row.text(0), row.optional_text(1)});
    }
    return result;
}

// The id must be brought into the form its column holds: a player id is used as it is, a display
// name becomes its look-alike key, and user names and emails become lower case, so "Bob" looks up
// "bob".
Friend add_friend(Database& db, const std::string& player_id, FriendIdKind kind,
                  const std::string& id) {
    const std::string key = kind == FriendIdKind::player_id ? id
                            : kind == FriendIdKind::display_name
                                ? display_name_key(normalized_display_name(id))
                                : comparison_key(id);
    const std::string field = facts(kind).field;
    try {
        return with_write(db, [&](Transaction& tx) {
            auto found = tx.query(facts(kind).lookup, {key});
            if (found.empty()) {
                throw ServiceError(
                    404, "player_not_found",
                    std::string("No player has the ") + facts(kind).words + " \"" + id + "\"",
                    {{field, {"matches no player"}}});
            }
            Friend added{found[0].text(0), found[0].optional_text(1)};
            // Compared after the lookup, so players who enter their own email or name are caught
            // too.
            if (added.player_id == player_id) {
                throw ServiceError(400, "cannot_befriend_self",
                                   "You cannot add yourself as a friend", {{field, {"names you"}}});
            }
            // No query looks for an existing friendship first. The table's unique constraint
            // decides, which also holds when two equal requests run at once.
            tx.execute("INSERT INTO friends (player_id, friend_id) VALUES ($1, $2)",
                       {player_id, added.player_id});
            return added;
        });
    } catch (const DatabaseError& error) {
        // Only a duplicate means "already friends"; other database errors go on to the caller
        // unchanged.
        if (error.kind() != DatabaseError::Kind::unique_violation) throw;
        throw ServiceError(409, "already_friends", "This player is already your friend",
                           {{field, {"is already your friend"}}});
    }
}

}  // namespace server
