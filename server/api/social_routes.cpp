/*
 * Serves a statistic's leaderboard and the signed-in player's friends over HTTP. A handler takes
 * its inputs from the path, query or JSON body, passes them with the session's player id to the
 * leaderboard or friends code, and turns what comes back into JSON. Bad input is thrown as a
 * refusal before that code runs. The handlers hold the Services by reference, so the Services must
 * outlive the Router.
 */
#include <charconv>
#include <map>

#include <nlohmann/json.hpp>

#include "server/api/routes.h"
#include "server/core/form_rules.h"
#include "server/core/friends.h"
#include "server/core/json_fields.h"
#include "server/core/leaderboards.h"
#include "server/core/service_error.h"

namespace server {
namespace {

// Splits at "&", then at the first "=" of each pair. "start=5&&scope" gives start "5" and scope
// "": the empty pair is dropped and a name without "=" gets an empty value. When a name comes
// twice, the later value wins.
std::map<std::string, std::string> query_values(std::string_view query) {
    std::map<std::string, std::string> values;
    while (!query.empty()) {
        const auto end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        const auto equals = pair.find('=');
        std::string key, value;
        // Without "=", equals is npos: substr(0, npos) takes the whole pair as the key, and the
        // second test must stop before equals + 1, which would wrap to 0 and decode the name as
        // its own value.
        const bool decoded =
            percent_decode(pair.substr(0, equals), key) &&
            (equals == std::string_view::npos || percent_decode(pair.substr(equals + 1), value));
        if (!decoded) throw invalid_field("query", "holds a malformed %-escape");
        if (!key.empty()) values[key] = value;
        // After the last pair end is npos, and end + 1 would wrap to 0 and read the same text for
        // ever, so the view is emptied instead.
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
    }
    return values;
}

// The fallback stands in for an absent key only; a key given with an empty value is refused.
std::int64_t count_value(const std::map<std::string, std::string>& values, const std::string& key,
                         std::int64_t fallback) {
    auto found = values.find(key);
    if (found == values.end()) return fallback;
    std::int64_t number = -1;
    const auto& text = found->second;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The error covers text without digits and numbers beyond 64 bits, and the end test catches a
    // tail as in "12abc". "-3" parses well and is refused by its sign. The upper limit is the
    // largest signed 32-bit number.
    if (error != std::errc{} || end != text.data() + text.size() || number < 0 ||
        number > 2147483647) {
        throw invalid_field(key,
                            "must be a whole number from 0 to 2147483647, not \"" + text + "\"");
    }
    return number;
}

nlohmann::json friend_json(const Friend& entry) {
    return {{"player_id", entry.player_id}, {"display_name", text_or_null(entry.display_name)}};
}

// The one kind of id the request names.
std::pair<FriendIdKind, std::string> friend_id(const nlohmann::json& body) {
    // A field counts as given when its key is present, whatever its value, so a null username
    // beside a player_id makes two.
    std::vector<FriendIdKind> given;
    for (auto kind : {FriendIdKind::player_id, FriendIdKind::username, FriendIdKind::email,
                      FriendIdKind::display_name}) {
        if (body.contains(friend_id_field(kind))) given.push_back(kind);
    }
    if (given.size() != 1) {
        throw ServiceError(400, "invalid_request",
                           "Name the friend by exactly one of player_id, username, email or "
                           "display_name",
                           {{"player_id", {"give exactly one kind of id"}}});
    }
    const std::string field = friend_id_field(given[0]);
    std::string id = text_field(body, field);
    if (id.empty()) throw invalid_field(field, "must not be empty");
    return {given[0], id};
}

}  // namespace

void add_social_routes(Router& router, Services& services) {
    router.add(
        session_route("GET", "/v1/leaderboards/{stat}", [&services](const RequestContext& context) {
            const std::string& statistic = context.path_values.at(0);
            FormProblems problems;
            problems.check("stat", statistic_name_problem(statistic));
            problems.throw_if_any();
            const auto values = query_values(context.request.query);
            const std::int64_t start = count_value(values, "start", 0);
            const std::int64_t max = count_value(values, "max", 10);
            // An absent scope means global, while "scope=" is present but empty and is refused
            // below.
            auto scope_text = values.count("scope") ? values.at("scope") : std::string("global");
            if (scope_text != "global" && scope_text != "friends") {
                throw invalid_field(
                    "scope", "must be \"global\" or \"friends\", not \"" + scope_text + "\"");
            }
            const auto scope =
                scope_text == "global" ? LeaderboardScope::global : LeaderboardScope::friends;
            nlohmann::json entries = nlohmann::json::array();
            for (const auto& entry :
                 leaderboard(services.db, statistic, scope, context.player_id, start, max)) {
                entries.push_back({{"position", entry.position},
                                   {"player_id", entry.player_id},
                                   {"display_name", text_or_null(entry.display_name)},
                                   {"value", entry.value}});
            }
            // The scope goes back as text, so a caller that sent none sees which one was used.
            return json_response(nlohmann::json{
                {"statistic", statistic},
                {"scope", scope_text},
                {"entries", entries}}.dump());
        }));

    router.add(session_route("GET", "/v1/friends", [&services](const RequestContext& context) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& entry : friends_of(services.db, context.player_id)) {
            list.push_back(friend_json(entry));
        }
        return json_response(nlohmann::json{{"friends", list}}.dump());
    }));

    router.add(session_route(
        "POST", "/v1/friends",
        [&services](const RequestContext& context) {
            auto body = parse_json_object(context.request.body);
            // A body that names no friend, or names one in two ways, throws here before add_friend
            // is reached.
            auto [kind, id] = friend_id(body);
            Friend added = add_friend(services.db, context.player_id, kind, id);
            return json_response(nlohmann::json{{"friend", friend_json(added)}}.dump());
        },
        Runs::on_database_threads));
}

}  // namespace server
