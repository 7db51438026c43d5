// What each operation puts on the wire: method, route, body (key order included), session.

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "game/online/game_backend.h"
#include "game/online/http_transport.h"
#include "tests/game/online/loopback_http_server.h"

namespace game {
namespace {

// A valid answer for every route, so each call ends in its answer handler.
void answerEveryRoute(const httplib::Request& request, httplib::Response& response) {
    const std::string& path = request.path;
    // rfind with position 0 can match only at the start, which makes it a prefix test that does
    // not search the rest of the path.
    auto starts = [&](const char* prefix) { return path.rfind(prefix, 0) == 0; };
    // Stays in place for routes without a branch below, such as PUT /v1/stats/HightScore, where an
    // empty object is enough.
    std::string body = "{}";
    // Prefix tests serve the routes whose last part varies; the others compare the whole path, so
    // /v1/account does not catch /v1/account/email and the order of the branches does not matter.
    if (starts("/v1/auth/"))
        body = R"({"session_token":"session-42","player_id":"AB12","newly_created":false})";
    else if (path == "/v1/account/display-name")
        body = R"({"display_name":"Neo"})";
    else if (path == "/v1/account/email")
        body = R"({"player_id":"AB12"})";
    else if (path == "/v1/account")
        body = R"({"player_id":"AB12","username":null,"display_name":null,"email":null})";
    else if (path == "/v1/stats")
        body = R"({"statistics":{}})";
    else if (path == "/v1/user-data")
        body =
            request.method == "GET" ? R"({"data":{},"data_version":0})" : R"({"data_version":1})";
    else if (path == "/v1/inventory")
        body = R"({"items":[],"currencies":{}})";
    else if (starts("/v1/functions/"))
        body = R"({"result":{}})";
    else if (starts("/v1/leaderboards/"))
        body = R"({"statistic":"x","scope":"global","entries":[]})";
    else if (path == "/v1/friends")
        body = request.method == "GET" ? R"({"friends":[]})"
                                       : R"({"friend":{"player_id":"CD34","display_name":null}})";
    response.set_content(body, "application/json");
}

// Connects a real backend and transport to a server that accepts everything, so a test only has to
// look at what was sent.
class Requests : public ::testing::Test {
  protected:
    // The base URL gets a trailing slash on purpose. The expected paths start with a single slash,
    // so the backend must join the two without doubling it.
    Requests() : server(answerEveryRoute), backend(transport, server.url() + "/") {}

    void signIn() {
        bool done = false;
        // The failure inside the error handler ends only that lambda; done stays false, and the
        // assertion below then stops signIn() as well.
        backend.loginWithDeviceId(
            "device-7", [&](const SignInResult&) { done = true; },
            [](const BackendError& e) { FAIL() << e.report(); });
        ASSERT_TRUE(testing::pumpUntil([&] { transport.pump(); }, [&] { return done; }));
    }

    // Runs one call that ends in its answer handler and returns the request it sent.
    testing::RecordedRequest sent(const std::function<void(std::function<void()>)>& call) {
        // Requests made earlier, such as a sign-in, are already in the record, so the check is for
        // one more rather than for exactly one.
        const std::size_t before = server.received().size();
        bool answered = false;
        call([&] { answered = true; });
        EXPECT_TRUE(testing::pumpUntil([&] { transport.pump(); }, [&] { return answered; }));
        // Taken as a copy once, so the size check and the returned element come from the same
        // record.
        const auto received = server.received();
        EXPECT_EQ(received.size(), before + 1);
        // Calling back() on an empty vector is undefined, so a call that sent nothing yields a
        // blank request and the test fails on its comparisons instead.
        return received.empty() ? testing::RecordedRequest{} : received.back();
    }

    // The order of these members matters: the backend uses the transport and the server's URL, so
    // it is built last and destroyed first.
    testing::LoopbackHttpServer server;
    HttpTransport transport;
    GameBackend backend;
};

// Turns an error into a test failure with its full report, where an empty handler would let it
// show only as a wait that ran out.
ErrorHandler failOnError() {
    return [](const BackendError& e) { ADD_FAILURE() << e.report(); };
}

// One operation with the request it must produce. The call receives the backend and a function to
// run when the answer arrives.
struct RouteCase {
    const char* name;
    std::function<void(GameBackend&, std::function<void()>)> call;
    const char* method;
    const char* path;
    // Compared character by character, so key order and spacing count; empty for requests without
    // a body.
    const char* body;
    // When true the test signs in first and expects the session token in the Authorization header.
    bool needsSession;
};

template <class Answer>
AnswerHandler<Answer> then(std::function<void()> done) {
    // Drops the typed answer and only reports that it came. Answer appears in no parameter, so it
    // cannot be deduced and each row has to name it, as in then<SignInResult>(done).
    return [done = std::move(done)](const Answer&) { done(); };
}

const RouteCase routeCases[] = {
    {"DeviceSignIn",
     [](GameBackend& b, auto done) { b.loginWithDeviceId("dev-1", then<SignInResult>(done), {}); },
     "POST", "/v1/auth/device", R"({"device_id":"dev-1"})", false},
    {"EmailSignIn",
     [](GameBackend& b, auto done) {
         b.loginWithEmail("a@b.io", "secret1", then<SignInResult>(done), {});
     },
     "POST", "/v1/auth/email", R"({"email":"a@b.io","password":"secret1"})", false},
    {"FacebookSignIn",
     [](GameBackend& b, auto done) {
         // The body also carries title_id, which is not an argument of this call; it comes from
         // setTitleId() in the test.
         b.loginWithFacebook("fb-token", then<SignInResult>(done), {});
     },
     "POST", "/v1/auth/facebook", R"({"access_token":"fb-token","title_id":"prismfall-test"})",
     false},
    {"Register",
     [](GameBackend& b, auto done) {
         b.registerAccount("a@b.io", "secret1", "neo", then<SignInResult>(done), {});
     },
     "POST", "/v1/auth/register", R"({"email":"a@b.io","password":"secret1","username":"neo"})",
     false},
    {"AddEmailLogin",
     [](GameBackend& b, auto done) {
         b.addEmailLogin("a@b.io", "secret1", "neo", then<Done>(done), {});
     },
     "POST", "/v1/account/email", R"({"email":"a@b.io","password":"secret1","username":"neo"})",
     true},
    {"SetDisplayName",
     [](GameBackend& b, auto done) {
         b.updateDisplayName("Neo", then<DisplayNameUpdated>(done), {});
     },
     "PUT", "/v1/account/display-name", R"({"display_name":"Neo"})", true},
    {"AccountInfo",
     [](GameBackend& b, auto done) { b.getAccountInfo(then<AccountInfo>(done), {}); }, "GET",
     "/v1/account", "", true},
    {"ReadStatistics",
     [](GameBackend& b, auto done) {
         b.getPlayerStatistics(then<std::vector<Statistic>>(done), {});
     },
     "GET", "/v1/stats", "", true},
    {"WriteStatistic",
     [](GameBackend& b, auto done) {
         // The smallest 32-bit value must arrive digit for digit as -2147483648, which shows that
         // the number is neither clipped nor changed in sign.
         b.updatePlayerStatistic("HightScore", INT32_MIN, then<Done>(done), {});
     },
     "PUT", "/v1/stats/HightScore", R"({"value":-2147483648})", true},
    {"ReadUserData", [](GameBackend& b, auto done) { b.getUserData(then<UserData>(done), {}); },
     "GET", "/v1/user-data", "", true},
    {"WriteUserData",
     [](GameBackend& b, auto done) {
         b.updateUserData({{"skins", "1001"}}, then<UserDataUpdated>(done), {});
     },
     "PUT", "/v1/user-data", R"({"data":{"skins":"1001"}})", true},
    {"ReadInventory", [](GameBackend& b, auto done) { b.getInventory(then<Inventory>(done), {}); },
     "GET", "/v1/inventory", "", true},
    {"RunServerFunction",
     [](GameBackend& b, auto done) {
         // The parameters are not sent bare: they go under "params", and the log_event flag is
         // added next to them.
         b.executeFunction("AddMoney", {{"amount", 65}}, then<FunctionResult>(done), {});
     },
     "POST", "/v1/functions/AddMoney", R"({"params":{"amount":65},"log_event":true})", true},
    {"GlobalLeaderboard",
     [](GameBackend& b, auto done) {
         // Start and count are passed before the scope, but the recorded query lists max, scope
         // and start in alphabetical order, so the expected text does too.
         b.getLeaderboard("HightScore", 0, 20, LeaderboardScope::global,
                          then<std::vector<LeaderboardEntry>>(done), {});
     },
     "GET", "/v1/leaderboards/HightScore?max=20&scope=global&start=0", "", true},
    {"FriendsLeaderboard",
     [](GameBackend& b, auto done) {
         // A name with a space and a slash. A raw space cannot stand in an HTTP request line, so
         // the path expected here is the decoded form, and it shows that the name survives the
         // trip whole.
         b.getLeaderboard("High Score/2", 0, 5, LeaderboardScope::friends,
                          then<std::vector<LeaderboardEntry>>(done), {});
     },
     "GET", "/v1/leaderboards/High Score/2?max=5&scope=friends&start=0", "", true},
    {"FriendsList",
     [](GameBackend& b, auto done) { b.getFriends(then<std::vector<FriendInfo>>(done), {}); },
     "GET", "/v1/friends", "", true},
    {"AddFriendById",
     [](GameBackend& b, auto done) {
         // The kind of id selects the JSON key, here player_id, and the body must contain that key
         // alone. The next three rows do the same for the other kinds.
         b.addFriend(FriendIdKind::playerId, "CD34", then<Done>(done), {});
     },
     "POST", "/v1/friends", R"({"player_id":"CD34"})", true},
    {"AddFriendByUsername",
     [](GameBackend& b, auto done) {
         b.addFriend(FriendIdKind::username, "trin", then<Done>(done), {});
     },
     "POST", "/v1/friends", R"({"username":"trin"})", true},
    {"AddFriendByEmail",
     [](GameBackend& b, auto done) {
         b.addFriend(FriendIdKind::email, "t@x.io", then<Done>(done), {});
     },
     "POST", "/v1/friends", R"({"email":"t@x.io"})", true},
    {"AddFriendByDisplayName",
     [](GameBackend& b, auto done) {
         b.addFriend(FriendIdKind::displayName, "Trinity", then<Done>(done), {});
     },
     "POST", "/v1/friends", R"({"display_name":"Trinity"})", true},
};

void PrintTo(const RouteCase& row, std::ostream* out) {
    *out << row.name;
}

// Requests is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Routes : public Requests, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(Routes, SendsMethodPathBodyAndSession) {
    const RouteCase& row = GetParam();
    // Set for every row, although only the Facebook sign-in shows it, which also proves that the
    // other bodies do not contain it.
    backend.setTitleId("prismfall-test");
    // Has to happen before sent() takes its count, or the sign-in would be the second request it
    // sees and fail the check for exactly one.
    if (row.needsSession) signIn();
    const testing::RecordedRequest request =
        sent([&](std::function<void()> done) { row.call(backend, std::move(done)); });
    EXPECT_EQ(request.method, row.method);
    EXPECT_EQ(request.path, row.path);
    EXPECT_EQ(request.body, row.body);
    // Rows that need no session run without a sign-in, so their header must be empty.
    EXPECT_EQ(request.authorization, row.needsSession ? "Bearer session-42" : "");
}

// The row name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores only.
INSTANTIATE_TEST_SUITE_P(Operations, Routes, ::testing::ValuesIn(routeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Requests, BeforeSignInSessionOperationsSendNothingAndRunNoHandler) {
    int handlers = 0;
    // A generic lambda, so the same counter serves as answer handler for each type and as error
    // handler.
    auto count = [&](const auto&) { ++handlers; };
    // Wrapped in functions returning bool, so that operations with different arguments can run in
    // one loop. An operation that needs a session should be added here as well as to the route
    // table.
    const std::vector<std::pair<const char*, std::function<bool()>>> calls = {
        {"addEmailLogin",
         [&] { return backend.addEmailLogin("a@b.io", "secret1", "neo", count, count); }},
        {"updateDisplayName", [&] { return backend.updateDisplayName("Neo", count, count); }},
        {"getAccountInfo", [&] { return backend.getAccountInfo(count, count); }},
        {"getPlayerStatistics", [&] { return backend.getPlayerStatistics(count, count); }},
        {"updatePlayerStatistic",
         [&] { return backend.updatePlayerStatistic("Level", 1, count, count); }},
        {"getUserData", [&] { return backend.getUserData(count, count); }},
        {"updateUserData",
         [&] {
             return backend.updateUserData({{"skins", "1"}}, count, count);
         }},
        {"getInventory", [&] { return backend.getInventory(count, count); }},
        {"executeFunction",
         [&] {
             return backend.executeFunction("AddMoney", {{"amount", 1}}, count, count);
         }},
        {"getLeaderboard",
         [&] {
             return backend.getLeaderboard("HightScore", 0, 20, LeaderboardScope::global, count,
                                           count);
         }},
        {"getFriends", [&] { return backend.getFriends(count, count); }},
        {"addFriend", [&] { return backend.addFriend(FriendIdKind::playerId, "X", count, count); }},
    };
    // The return value is the only signal to the caller: false means refused, and neither handler
    // will report it.
    for (const auto& [name, call] : calls)
        EXPECT_FALSE(call()) << name << " was accepted";

    // Nothing may even be queued; this is checked before pumping, which could otherwise empty the
    // queue unnoticed.
    EXPECT_EQ(transport.pending(), 0u);
    const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    // Pumps for 200 ms so that a handler or request that comes late would still be caught by the
    // checks below.
    while (std::chrono::steady_clock::now() < settle)
        transport.pump();
    EXPECT_EQ(handlers, 0);
    EXPECT_TRUE(server.received().empty());
    EXPECT_FALSE(backend.isSignedIn());
}

struct FunctionCase {
    const char* function;
    // The order of entries must survive up to the wire. For grantItem, sorting by name would put
    // isEquipped first and itemName last, the exact reverse of the expected text.
    FunctionParameters parameters;
    const char* params;  // the parameter object as it must appear on the wire
};

// Every server function the game runs, with its keys in the order the callers list them.
const FunctionCase functionCases[] = {
    {"grantItem",
     {{"itemName", "Vigor"}, {"itemLevel", 0}, {"itemData", "012100001001"}, {"isEquipped", -1}},
     R"({"itemName":"Vigor","itemLevel":0,"itemData":"012100001001","isEquipped":-1})"},
    {"sellItem", {{"itemID", "9A0B"}, {"itemPrice", 4}}, R"({"itemID":"9A0B","itemPrice":4})"},
    {"upgradeItem",
     {{"itemID", "9A0B"}, {"itemLevel", 4}, {"itemPrice", 9}},
     R"({"itemID":"9A0B","itemLevel":4,"itemPrice":9})"},
    {"equipItem",
     {{"itemID", "9A0B"}, {"unequipID", ""}, {"itemSlot", 2}},
     R"({"itemID":"9A0B","unequipID":"","itemSlot":2})"},
    {"BuyEnergy", {{"amount", 10}, {"cost", 20}}, R"({"amount":10,"cost":20})"},
    {"BuyMoney", {{"amount", 500}, {"cost", 20}}, R"({"amount":500,"cost":20})"},
    {"BuyScrap", {{"amount", 30}, {"cost", 20}}, R"({"amount":30,"cost":20})"},
    {"BuyCyberCoins", {{"amount", 5}}, R"({"amount":5})"},
    {"AddMoney", {{"amount", 65}}, R"({"amount":65})"},
    {"ConsumeCyberCoins", {{"amount", 30}}, R"({"amount":30})"},
    {"ConsumeEnergy", {{"amount", 5}}, R"({"amount":5})"},
    {"UpdateHighestDifficulty", {{"HighestDifficulty", 6}}, R"({"HighestDifficulty":6})"},
    {"BuyHealth", {{"MaxHealth", 3}, {"cost", 150}}, R"({"MaxHealth":3,"cost":150})"},
    {"BuyDamagePerBullet",
     {{"DamagePerBullet", 2}, {"cost", 100}},
     R"({"DamagePerBullet":2,"cost":100})"},
    {"BuyArmor", {{"Armor", 1}, {"cost", 50}}, R"({"Armor":1,"cost":50})"},
    {"BuyDOTArmor", {{"DOTArmor", 1}, {"cost", 50}}, R"({"DOTArmor":1,"cost":50})"},
    {"SetVersion", {{"VersionValue", 163}}, R"({"VersionValue":163})"},
    {"AddCurrency", {{"money", "GO"}, {"amount", 50}}, R"({"money":"GO","amount":50})"},
    {"SubCurrency", {{"money", "GO"}, {"amount", 50}}, R"({"money":"GO","amount":50})"},
    {"UpdatePlayerStats",
     {{"playerHS", 990}, {"playerLevel", 7}, {"playerMoney", INT32_MAX}},
     R"({"playerHS":990,"playerLevel":7,"playerMoney":2147483647})"},
};

// Shows the function's name when a row fails, in place of the bytes of the struct.
void PrintTo(const FunctionCase& row, std::ostream* out) {
    *out << row.function;
}

class ServerFunctions : public Requests, public ::testing::WithParamInterface<FunctionCase> {};

// Runs each function signed in, since executeFunction() is refused without a session.
TEST_P(ServerFunctions, KeysInOrderWithTheLogEventFlag) {
    const FunctionCase& row = GetParam();
    signIn();
    const testing::RecordedRequest request = sent([&](std::function<void()> done) {
        // Checks the return value as well: true means the call was accepted, and without that the
        // wait in sent() could not succeed.
        EXPECT_TRUE(backend.executeFunction(row.function, row.parameters,
                                            then<FunctionResult>(done), failOnError()));
    });
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, std::string("/v1/functions/") + row.function);
    // Builds the whole body around the row's parameters; for AddMoney it is
    // {"params":{"amount":65},"log_event":true}. Comparing text instead of parsed JSON is what
    // makes a change in key order fail.
    EXPECT_EQ(request.body, std::string(R"({"params":)") + row.params + R"(,"log_event":true})");
}

// Function names serve directly as test names, so a second row for the same function would clash
// with the first.
INSTANTIATE_TEST_SUITE_P(Catalogue, ServerFunctions, ::testing::ValuesIn(functionCases),
                         [](const auto& info) { return std::string(info.param.function); });

}  // namespace
}  // namespace game
