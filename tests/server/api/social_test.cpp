/*
 * Runs the leaderboard and friends routes over HTTP against a test server, on each store the suite
 * is instantiated for. Tests sign in named players, give them scores through the statistics route
 * and then compare the JSON that comes back, including order, positions and error codes.
 * Friendships and scores meet in the last test, where the friends scope narrows the board to the
 * caller and the players the caller has added.
 */
#include <gtest/gtest.h>

#include "support/test_server.h"

namespace server::testing {
namespace {

using nlohmann::json;

class SocialTest : public StoreTest {
  protected:
    // Signs in a device player with a display name; answers its session.
    std::string named_player(const std::string& name) {
        std::string token = server->device_session("device-" + name);
        auto answer =
            server->client().put("/v1/account/display-name", {{"display_name", name}}, token);
        // Throws because the ASSERT macros of GoogleTest only work in functions that return void.
        // The exception ends the test before it goes on with a nameless player.
        if (answer.status != 200) throw std::runtime_error(answer.body.dump());
        return token;
    }
    // A failed assertion here leaves only this helper; the calling test is marked as failed but
    // runs on.
    void score(const std::string& token, int value) {
        ASSERT_EQ(server->client().put("/v1/stats/HightScore", {{"value", value}}, token).status,
                  200);
    }
    // Suits only boards whose players all have display names: a null name cannot be converted to a
    // string and throws.
    std::vector<std::string> names(const ApiResult& answer) {
        std::vector<std::string> list;
        for (const auto& entry : answer.body["entries"])
            list.push_back(entry["display_name"]);
        return list;
    }
};

// Scores are written in an order that differs from the ranking, and Ann and Cat tie at 50, so the
// expected list can come neither from insertion order nor from the value alone.
TEST_P(SocialTest, TheGlobalLeaderboardRanksHighestFirstWithStableTies) {
    auto ann = named_player("Ann");
    auto ben = named_player("Ben");
    auto cat = named_player("Cat");
    auto dan = named_player("Dan");
    score(ann, 50);
    score(ben, 90);
    score(cat, 50);  // reached 50 after Ann: ranked after her
    score(dan, 10);
    score(ann, 50);  // writing the same value again keeps Ann's place

    auto client = server->client();
    auto board = client.get("/v1/leaderboards/HightScore?start=0&max=10", ann);
    ASSERT_EQ(board.status, 200) << board.body;
    EXPECT_EQ(names(board), (std::vector<std::string>{"Ben", "Ann", "Cat", "Dan"}));
    // Positions count from 0. Comparing the whole object also catches an extra or missing field in
    // an entry.
    EXPECT_EQ(board.body["entries"][0], (json{{"position", 0},
                                              {"player_id", server->player_of(ben)},
                                              {"display_name", "Ben"},
                                              {"value", 90}}));
    EXPECT_EQ(board.body["statistic"], "HightScore");
    EXPECT_EQ(board.body["scope"], "global");

    // Leaving out Ben at position 0 gives Ann and Cat. The first entry still says position 1,
    // because positions belong to the whole board and not to the page.
    auto page = client.get("/v1/leaderboards/HightScore?start=1&max=2", ann);
    EXPECT_EQ(names(page), (std::vector<std::string>{"Ann", "Cat"}));
    EXPECT_EQ(page.body["entries"][0]["position"], 1);
    // A max of 0 is a valid request for an empty page, and a statistic that nobody has written
    // gives an empty board rather than an error.
    EXPECT_EQ(client.get("/v1/leaderboards/HightScore?max=0", ann).body["entries"], json::array());
    EXPECT_EQ(client.get("/v1/leaderboards/Nothing", ann).body["entries"], json::array());
}

TEST_P(SocialTest, PagesAreCappedAtAHundredEntries) {
    auto client = server->client();
    std::string last;
    // The values run from 0 to 104, five players more than one page may hold, and the last one
    // made is the leader.
    for (int i = 0; i < 105; ++i) {
        last = server->device_session("many-" + std::to_string(i));
        client.put("/v1/stats/Level", {{"value", i}}, last);
    }
    // A max above the cap is cut to 100 and not refused, unlike the malformed values in the next
    // test.
    auto board = client.get("/v1/leaderboards/Level?max=500", last);
    ASSERT_EQ(board.status, 200);
    EXPECT_EQ(board.body["entries"].size(), 100u);
    EXPECT_EQ(board.body["entries"][0]["value"], 104);
    // These players signed in by device and never set a name, so the field is present but null.
    EXPECT_EQ(board.body["entries"][0]["display_name"], nullptr);
}

TEST_P(SocialTest, LeaderboardQueriesAreChecked) {
    auto token = named_player("Eve");
    // One query for each way to be wrong: a negative count, text, a fraction, an unknown scope, a
    // number beyond 32 bits and a percent escape that is not hex.
    for (const char* query :
         {"?max=-1", "?start=x", "?max=1.5", "?scope=world", "?max=99999999999", "?start=%zz"}) {
        auto answer =
            server->client().get(std::string("/v1/leaderboards/HightScore") + query, token);
        EXPECT_EQ(answer.status, 400) << query;
        EXPECT_EQ(answer.code(), "invalid_request") << query;
    }
}

TEST_P(SocialTest, FriendsAreAddedOneWayByAnyKindOfId) {
    auto me = named_player("Myself");
    auto by_id = named_player("ById");
    auto by_display = named_player("ByDisplay");
    auto client = server->client();
    // Two registered accounts, because a username and an email come from registration, while the
    // device players have only an id and a display name.
    ASSERT_EQ(client
                  .post("/v1/auth/register", {{"email", "pal@example.com"},
                                              {"password", "pal secret"},
                                              {"username", "palname"}})
                  .status,
              200);
    ASSERT_EQ(client
                  .post("/v1/auth/register", {{"email", "mail@example.com"},
                                              {"password", "pal secret"},
                                              {"username", "mailer"}})
                  .status,
              200);

    auto added = client.post("/v1/friends", {{"player_id", server->player_of(by_id)}}, me);
    ASSERT_EQ(added.status, 200) << added.body;
    EXPECT_EQ(added.body["friend"],
              (json{{"player_id", server->player_of(by_id)}, {"display_name", "ById"}}));
    // This lookup and the two after it use another letter case than the stored text, so each of
    // them has to ignore case.
    EXPECT_EQ(client.post("/v1/friends", {{"username", "PALNAME"}}, me).status, 200);
    EXPECT_EQ(client.post("/v1/friends", {{"email", "Mail@Example.com"}}, me).status, 200);
    EXPECT_EQ(client.post("/v1/friends", {{"display_name", "bydisplay"}}, me).status, 200);

    // The list keeps the order in which friends were added: by id, username, email and display
    // name. The account found by username shows a null display name, so registering does not turn
    // the username into one.
    auto list = client.get("/v1/friends", me).body["friends"];
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]["display_name"], "ById");
    EXPECT_EQ(list[1]["display_name"], nullptr);
    EXPECT_EQ(list[3]["display_name"], "ByDisplay");
    // One way: the friend's own list is still empty.
    EXPECT_EQ(client.get("/v1/friends", by_id).body["friends"], json::array());
}

TEST_P(SocialTest, AddingAFriendRefusesStrangersOneselfAndRepeats) {
    auto me = named_player("Solo");
    auto pal = named_player("Pal");
    auto client = server->client();
    struct Case {
        json body;
        int status;
        std::string code;
    };
    // Pal is added before the table runs, which makes the later entries that name Pal repeats.
    ASSERT_EQ(client.post("/v1/friends", {{"display_name", "Pal"}}, me).status, 200);
    // The cases fall into unknown players (404), the caller (400), an existing friend (409) and
    // malformed bodies (400). A body with two kinds of id is refused for its form, although the id
    // in it alone would have answered 409.
    const std::vector<Case> cases = {
        {{{"player_id", "FFFFFFFFFFFFFFFF"}}, 404, "player_not_found"},
        {{{"username", "nobody"}}, 404, "player_not_found"},
        {{{"email", "nobody@example.com"}}, 404, "player_not_found"},
        {{{"player_id", server->player_of(me)}}, 400, "cannot_befriend_self"},
        {{{"display_name", "Solo"}}, 400, "cannot_befriend_self"},
        {{{"display_name", "Pal"}}, 409, "already_friends"},
        {{{"player_id", server->player_of(pal)}}, 409, "already_friends"},
        {json::object(), 400, "invalid_request"},
        {{{"player_id", server->player_of(pal)}, {"username", "x"}}, 400, "invalid_request"},
        {{{"username", 5}}, 400, "invalid_request"},
        {{{"username", ""}}, 400, "invalid_request"},
    };
    for (const auto& c : cases) {
        auto answer = client.post("/v1/friends", c.body, me);
        EXPECT_EQ(answer.status, c.status) << c.body;
        EXPECT_EQ(answer.code(), c.code) << c.body;
        EXPECT_FALSE(answer.body["error"]["message"].get<std::string>().empty());
    }
    // Still just Pal: none of the refused requests added a row.
    EXPECT_EQ(client.get("/v1/friends", me).body["friends"].size(), 1u);
}

TEST_P(SocialTest, TheFriendsLeaderboardRanksTheCallerAndTheirFriends) {
    auto me = named_player("Host");
    auto pal = named_player("Buddy");
    auto stranger = named_player("Stranger");
    auto fan = named_player("Fan");  // has me as a friend; I do not have them
    score(me, 30);
    score(pal, 40);
    // The highest score belongs to someone unconnected, who would lead the board if the scope were
    // ignored. The fan's 35 lies between the other two, so reading friendships backwards would
    // show as well.
    score(stranger, 100);
    score(fan, 35);
    auto client = server->client();
    client.post("/v1/friends", {{"display_name", "Buddy"}}, me);
    client.post("/v1/friends", {{"display_name", "Host"}}, fan);

    auto board = client.get("/v1/leaderboards/HightScore?max=20&scope=friends", me);
    ASSERT_EQ(board.status, 200) << board.body;
    EXPECT_EQ(names(board), (std::vector<std::string>{"Buddy", "Host"}));
    // Positions are counted among the players shown: Host is at 1 here, but would be at 3 among
    // all four scores.
    EXPECT_EQ(board.body["entries"][1]["position"], 1);
    EXPECT_EQ(board.body["scope"], "friends");
}

PRISMFALL_ON_EVERY_STORE(SocialTest);

}  // namespace
}  // namespace server::testing
