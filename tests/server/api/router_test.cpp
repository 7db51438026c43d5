/*
 * Matches methods and paths against a small fixed table of routes, without a server or a store.
 * The fixture fills the router before each test; the tests then look at the route found, the
 * values decoded from the path and the methods listed when only the method is wrong. The percent
 * decoder is also tested by itself.
 */
#include "server/api/router.h"

#include <gtest/gtest.h>

namespace server {
namespace {

// The status merely tells the handlers apart; the tests compare patterns and never call a handler.
RouteHandler answering(int status) {
    return [status](const RequestContext&) { return json_response("{}", status); };
}

class RouterTest : public ::testing::Test {
  protected:
    RouterTest() {
        router.add(open_route("GET", "/v1/stats", answering(1)));
        router.add(open_route("PUT", "/v1/stats/{name}", answering(2)));
        router.add(open_route("POST", "/v1/functions/{name}", answering(3)));
        router.add(open_route("GET", "/v1/leaderboards/{stat}", answering(4)));
    }
    Router router;
};

TEST_F(RouterTest, MatchesPatternsAndDecodesTheirValues) {
    struct Case {
        std::string method, path;
        const char* pattern;  // nullptr: no route
        std::vector<std::string> values;
    };
    // A {name} stands for exactly one path segment, so "a/b" finds no route, and neither does a
    // trailing slash after a fixed path. A broken or cut escape makes the whole path fail to match
    // instead of passing the raw text on.
    const std::vector<Case> cases = {
        {"GET", "/v1/stats", "/v1/stats", {}},
        {"PUT", "/v1/stats/HightScore", "/v1/stats/{name}", {"HightScore"}},
        {"PUT", "/v1/stats/High%20Score", "/v1/stats/{name}", {"High Score"}},
        {"POST", "/v1/functions/AddMoney", "/v1/functions/{name}", {"AddMoney"}},
        {"GET", "/v1/stats/", nullptr, {}},
        {"PUT", "/v1/stats/a/b", nullptr, {}},
        {"PUT", "/v1/stats/bad%zz", nullptr, {}},
        {"PUT", "/v1/stats/cut%2", nullptr, {}},
        {"GET", "/v2/stats", nullptr, {}},
        {"GET", "", nullptr, {}},
    };
    for (const auto& c : cases) {
        auto match = router.match(c.method, c.path);
        if (!c.pattern) {
            EXPECT_EQ(match.route, nullptr) << c.method << " " << c.path;
            continue;
        }
        ASSERT_NE(match.route, nullptr) << c.method << " " << c.path;
        EXPECT_EQ(match.route->pattern, c.pattern);
        EXPECT_EQ(match.path_values, c.values);
    }
}

// With no route found, the list separates the two reasons: it names the methods of a known path
// and is empty for an unknown one.
TEST_F(RouterTest, AnotherMethodOnAKnownPathListsTheAllowedOnes) {
    auto match = router.match("DELETE", "/v1/stats/x");
    EXPECT_EQ(match.route, nullptr);
    EXPECT_EQ(match.allowed_methods, std::vector<std::string>{"PUT"});
    EXPECT_TRUE(router.match("DELETE", "/nowhere").allowed_methods.empty());
}

// An escape needs two hex digits: %2F gives "/" and %41 gives "A". One digit, a letter past F or a
// lone percent sign fails the whole text.
TEST(PercentDecode, DecodesEscapesAndRefusesBrokenOnes) {
    std::string decoded;
    EXPECT_TRUE(percent_decode("a%2Fb%41", decoded));
    EXPECT_EQ(decoded, "a/bA");
    EXPECT_FALSE(percent_decode("%4", decoded));
    EXPECT_FALSE(percent_decode("%G1", decoded));
    EXPECT_FALSE(percent_decode("end%", decoded));
}

}  // namespace
}  // namespace server
