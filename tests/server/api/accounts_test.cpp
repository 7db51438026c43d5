/*
 * Exercises the account routes over HTTP: signing in by device or email, registering, lockout,
 * adding an email login, display names and session tokens. Each test gets its server from the
 * StoreTest base and runs once per store, so the answers must not depend on the storage behind
 * them. Most tests create accounts through the API, keep the session token and compare status,
 * error code and body. Two of them sleep for real, which is why the lockout and session lifetimes
 * are cut to two seconds.
 */
#include <gtest/gtest.h>

#include <thread>

#include "support/test_server.h"

namespace server::testing {
namespace {

using nlohmann::json;

class AccountsTest : public StoreTest {
  protected:
    // Five failures lock for two seconds. The loops of five and four wrong passwords and the 2.1 s
    // sleep below rely on these figures, so change them together.
    void adjust(Settings& settings) override { settings.lockout = {5, std::chrono::seconds(2)}; }

    ApiResult register_account(const std::string& email, const std::string& username,
                               const std::string& password = "correct horse") {
        return server->client().post(
            "/v1/auth/register",
            {{"email", email}, {"password", password}, {"username", username}});
    }

    ApiResult email_sign_in(const std::string& email, const std::string& password) {
        return server->client().post("/v1/auth/email", {{"email", email}, {"password", password}});
    }
};

TEST_P(AccountsTest, DeviceSignInCreatesTheAccountOnceAndThenSignsItIn) {
    auto client = server->client();
    auto first = client.post("/v1/auth/device", {{"device_id", "device-1"}});
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_TRUE(first.body["newly_created"].get<bool>());
    // 256 bits in base64url, after the time part and a dot on SQLite.
    EXPECT_EQ(first.body["session_token"].get<std::string>().size(),
              GetParam() == sqlite_store ? 12u + 1u + 43u : 43u);

    auto again = client.post("/v1/auth/device", {{"device_id", "device-1"}});
    ASSERT_EQ(again.status, 200);
    EXPECT_FALSE(again.body["newly_created"].get<bool>());
    EXPECT_EQ(again.body["player_id"], first.body["player_id"]);
    // Signing in again issues a new token for the same player and does not hand out the old one.
    EXPECT_NE(again.body["session_token"], first.body["session_token"]);

    auto other = client.post("/v1/auth/device", {{"device_id", "device-2"}});
    EXPECT_NE(other.body["player_id"], first.body["player_id"]);

    auto info = client.get("/v1/account", first.body["session_token"]);
    ASSERT_EQ(info.status, 200);
    // The whole body is compared, so unset fields must be present as null and an extra field fails
    // the test. The parentheses around the json value keep the macro from splitting it at its
    // commas.
    EXPECT_EQ(info.body, (json{{"player_id", first.body["player_id"]},
                               {"username", nullptr},
                               {"display_name", nullptr},
                               {"email", nullptr}}));
}

TEST_P(AccountsTest, RegisterThenEmailSignInReachesTheSameAccount) {
    auto registered = register_account("Alice@Example.com", "alice");
    ASSERT_EQ(registered.status, 200) << registered.body;
    EXPECT_TRUE(registered.body["newly_created"].get<bool>());

    // Emails compare without regard to case.
    auto signed_in = email_sign_in("alice@example.COM", "correct horse");
    ASSERT_EQ(signed_in.status, 200) << signed_in.body;
    EXPECT_EQ(signed_in.body["player_id"], registered.body["player_id"]);
    EXPECT_FALSE(signed_in.body["newly_created"].get<bool>());

    auto info = server->client().get("/v1/account", signed_in.body["session_token"]);
    EXPECT_EQ(info.body["username"], "alice");
    // The address comes back in lower case although it was registered with capitals.
    EXPECT_EQ(info.body["email"], "alice@example.com");
}

TEST_P(AccountsTest, RegistrationRefusesTakenEmailsAndUserNames) {
    ASSERT_EQ(register_account("bob@example.com", "bob").status, 200);
    // The user name is new here and the email is new in the next request, so each refusal can have
    // only one cause. Both taken values differ from the originals in case alone.
    auto same_email = register_account("BOB@example.com", "bobby");
    EXPECT_EQ(same_email.status, 409);
    EXPECT_EQ(same_email.code(), "email_taken");
    EXPECT_TRUE(same_email.body["error"]["details"].contains("email"));

    auto same_name = register_account("robert@example.com", "BOB");
    EXPECT_EQ(same_name.status, 409);
    EXPECT_EQ(same_name.code(), "username_taken");
}

TEST_P(AccountsTest, FormErrorsNameEveryFieldAtFault) {
    struct Case {
        json body;
        std::vector<std::string> fields;
    };
    // The fourth case is wrong in all three fields, so validation must collect every problem and
    // not stop at the first. The last has an at sign but no dot in its domain.
    const std::vector<Case> cases = {
        {{{"email", "no-at-sign"}, {"password", "long enough"}, {"username", "carol"}}, {"email"}},
        {{{"email", "c@example.com"}, {"password", "short"}, {"username", "carol"}}, {"password"}},
        {{{"email", "c@example.com"}, {"password", "long enough"}, {"username", "c!"}},
         {"username"}},
        {{{"email", "a b@example.com"}, {"password", ""}, {"username", "ca rol"}},
         {"email", "password", "username"}},
        {{{"email", "c@nodot"}, {"password", "long enough"}, {"username", "carol"}}, {"email"}},
    };
    for (const auto& c : cases) {
        auto answer = server->client().post("/v1/auth/register", c.body);
        EXPECT_EQ(answer.status, 400) << c.body;
        EXPECT_EQ(answer.code(), "invalid_request");
        std::vector<std::string> fields;
        for (const auto& [field, problems] : answer.body["error"]["details"].items()) {
            fields.push_back(field);
        }
        // The order matters too: nlohmann::json keeps object keys sorted, so each case must list
        // its fields alphabetically.
        EXPECT_EQ(fields, c.fields) << c.body;
    }
}

TEST_P(AccountsTest, WrongPasswordAndUnknownEmailAnswerTheSame) {
    ASSERT_EQ(register_account("dave@example.com", "dave").status, 200);
    auto wrong = email_sign_in("dave@example.com", "not the password");
    auto unknown = email_sign_in("nobody@example.com", "not the password");
    EXPECT_EQ(wrong.status, 401);
    EXPECT_EQ(unknown.status, 401);
    // Equal bodies keep the answer from telling which emails are registered. Anything that varies
    // by request, such as an id or a time, would break this if it were added to the error body.
    EXPECT_EQ(wrong.body, unknown.body);
    EXPECT_EQ(wrong.code(), "invalid_credentials");
}

TEST_P(AccountsTest, FiveWrongPasswordsLockTheAccountForTheLockoutTime) {
    ASSERT_EQ(register_account("erin@example.com", "erin").status, 200);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(email_sign_in("erin@example.com", "wrong password").status, 401) << i;
    }
    // The fifth failure still answers 401; the lock shows from the sixth attempt, and then even
    // the right password is refused.
    auto locked = email_sign_in("erin@example.com", "correct horse");
    EXPECT_EQ(locked.status, 403);
    EXPECT_EQ(locked.code(), "account_locked");
    EXPECT_FALSE(locked.header("Retry-After").empty());

    // Slightly longer than the two-second lockout, so the lock has run out before the next
    // attempt.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    EXPECT_EQ(email_sign_in("erin@example.com", "correct horse").status, 200);
}

TEST_P(AccountsTest, AStrangersWrongPasswordsLockOutOnlyTheStrangerAndUnknownEmailsLockAlike) {
    ASSERT_EQ(register_account("gus@example.com", "gus").status, 200);
    // The two clients differ in the second argument, a loopback address each, so the server sees
    // them as separate callers.
    ApiClient stranger(server->port(), "127.0.0.2");
    ApiClient owner(server->port(), "127.0.0.3");
    auto sign_in = [](ApiClient& client, const std::string& email, const std::string& password) {
        return client.post("/v1/auth/email", {{"email", email}, {"password", password}});
    };
    // Failures are counted per email as well as per caller. By the third round the stranger has
    // six failures in all, yet each email still gets 401 until it has five of its own.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(sign_in(stranger, "gus@example.com", "wrong password").status, 401) << i;
        EXPECT_EQ(sign_in(stranger, "nobody@example.com", "wrong password").status, 401) << i;
    }
    auto known = sign_in(stranger, "gus@example.com", "correct horse");
    auto unknown = sign_in(stranger, "nobody@example.com", "correct horse");
    EXPECT_EQ(known.status, 403);
    EXPECT_EQ(known.code(), "account_locked");
    EXPECT_EQ(unknown.status, known.status) << "a lockout must not tell which emails exist";
    EXPECT_EQ(unknown.code(), known.code());

    // The same account and password work from the other address while the stranger is still locked
    // out, so nobody can shut an owner out by guessing.
    EXPECT_EQ(sign_in(owner, "gus@example.com", "correct horse").status, 200);
}

// Four failures stay one short of the lock. If the success between the loops did not clear the
// count, the first failure of the second loop would be the fifth and the final sign-in would
// answer 403.
TEST_P(AccountsTest, ASuccessfulSignInClearsTheFailureCount) {
    ASSERT_EQ(register_account("fay@example.com", "fay").status, 200);
    for (int i = 0; i < 4; ++i)
        email_sign_in("fay@example.com", "wrong password");
    ASSERT_EQ(email_sign_in("fay@example.com", "correct horse").status, 200);
    for (int i = 0; i < 4; ++i)
        email_sign_in("fay@example.com", "wrong password");
    EXPECT_EQ(email_sign_in("fay@example.com", "correct horse").status, 200);
}

TEST_P(AccountsTest, AddingAnEmailLoginToADeviceAccountKeepsThePlayer) {
    const std::string token = server->device_session("phone-7");
    const std::string player = server->player_of(token);
    auto added = server->client().post(
        "/v1/account/email",
        {{"email", "gil@example.com"}, {"password", "gils secret"}, {"username", "gil"}}, token);
    ASSERT_EQ(added.status, 200) << added.body;
    EXPECT_EQ(added.body["player_id"], player);

    auto signed_in = email_sign_in("gil@example.com", "gils secret");
    ASSERT_EQ(signed_in.status, 200);
    EXPECT_EQ(signed_in.body["player_id"], player);

    // Both the email and the user name are unused, so the refusal can only come from the account
    // already having an email login.
    auto twice = server->client().post(
        "/v1/account/email",
        {{"email", "gil2@example.com"}, {"password", "gils secret"}, {"username", "gil2"}}, token);
    EXPECT_EQ(twice.status, 409);
    EXPECT_EQ(twice.code(), "email_already_added");

    const std::string other = server->device_session("phone-8");
    // Tried from a second account that has no email yet, with the taken address in another case,
    // so this reaches the uniqueness check and not the one above.
    auto taken = server->client().post(
        "/v1/account/email",
        {{"email", "GIL@example.com"}, {"password", "gils secret"}, {"username", "gil3"}}, other);
    EXPECT_EQ(taken.status, 409);
    EXPECT_EQ(taken.code(), "email_taken");
}

TEST_P(AccountsTest, DisplayNamesAreSetCheckedAndUnique) {
    const std::string first = server->device_session("dn-1");
    const std::string second = server->device_session("dn-2");
    auto client = server->client();

    auto set = client.put("/v1/account/display-name", {{"display_name", "Hero Of Time"}}, first);
    ASSERT_EQ(set.status, 200) << set.body;
    EXPECT_EQ(set.body["display_name"], "Hero Of Time");
    EXPECT_EQ(client.get("/v1/account", first).body["display_name"], "Hero Of Time");
    // Setting one's own name again is fine; another player may not take it in any case.
    EXPECT_EQ(
        client.put("/v1/account/display-name", {{"display_name", "Hero Of Time"}}, first).status,
        200);
    auto taken = client.put("/v1/account/display-name", {{"display_name", "hero of time"}}, second);
    EXPECT_EQ(taken.status, 409);
    EXPECT_EQ(taken.code(), "display_name_taken");

    // One name is too short with two characters, one starts with a space and one is too long with
    // 32.
    for (const char* bad : {"ab", " padded", "way too long for a display name!"}) {
        auto refused = client.put("/v1/account/display-name", {{"display_name", bad}}, second);
        EXPECT_EQ(refused.status, 400) << bad;
        EXPECT_TRUE(refused.body["error"]["details"].contains("display_name")) << bad;
    }
    // Neither the taken name nor the refused ones may leave anything behind on the second account.
    EXPECT_EQ(client.get("/v1/account", second).body["display_name"], nullptr);
}

TEST_P(AccountsTest, LookAlikeAndHiddenCharacterDisplayNamesAreRefused) {
    const std::string owner = server->device_session("admin-owner");
    const std::string mimic = server->device_session("admin-mimic");
    auto client = server->client();
    ASSERT_EQ(client.put("/v1/account/display-name", {{"display_name", "Admin"}}, owner).status,
              200);
    // The status tells the two kinds of refusal apart: 400 for a name with characters that are not
    // allowed in it, 409 for an acceptable name that becomes the taken one once letter width and
    // case are evened out.
    struct Case {
        std::string name;
        std::string display_name;
        int status;
    };
    // Some literals are split after the escapes because a hex escape takes in every hex digit that
    // follows: without the break, the d of dmin or the A of Admin would become part of it.
    const std::vector<Case> cases = {
        {"a Cyrillic A",
         "\xD0\x90"
         "dmin",
         400},
        {"a trailing zero-width space", "Admin\xE2\x80\x8B", 400},
        {"a right-to-left override",
         "\xE2\x80\xAE"
         "Admin",
         400},
        {"a trailing no-break space", "Admin\xC2\xA0", 400},
        {"fullwidth letters", "\xEF\xBC\xA1\xEF\xBD\x84\xEF\xBD\x8D\xEF\xBD\x89\xEF\xBD\x8E", 409},
        {"another case", "ADMIN", 409},
    };
    for (const auto& c : cases) {
        auto refused =
            client.put("/v1/account/display-name", {{"display_name", c.display_name}}, mimic);
        EXPECT_EQ(refused.status, c.status) << c.name << ": " << refused.body;
        EXPECT_TRUE(refused.body["error"]["details"].contains("display_name")) << c.name;
    }
    EXPECT_EQ(client.get("/v1/account", mimic).body["display_name"], nullptr);

    // Lengths are counted in characters: 25 two-byte letters fit.
    std::string accented;
    for (int i = 0; i < 25; ++i)
        accented += "\xC3\xA9";
    // The name is 50 bytes long, so a limit that counted bytes as characters would treat it like
    // the 32-character name refused in the test above.
    auto long_in_bytes =
        client.put("/v1/account/display-name", {{"display_name", accented}}, mimic);
    EXPECT_EQ(long_in_bytes.status, 200) << long_in_bytes.body;

    // A friend named in fullwidth letters is found under the plain name.
    auto added = client.post("/v1/friends",
                             {{"display_name",
                               "\xEF\xBD\x81"
                               "dmin"}},
                             mimic);
    EXPECT_EQ(added.status, 200) << added.body;
    // The search differs from the stored name in both width and case, and the answer gives the
    // name as its owner wrote it.
    EXPECT_EQ(added.body["friend"]["display_name"], "Admin");
}

TEST_P(AccountsTest, EverySessionRouteRefusesMissingOrBadTokensAndChangesNothing) {
    struct Case {
        std::string method, path, body;
    };
    // The list is written by hand, so a new session route is covered only once it is added here.
    // Routes that write carry a filled-in body, so that a request let through by mistake could
    // leave a trace for the checks at the end.
    const std::vector<Case> routes = {
        {"POST", "/v1/account/email",
         R"({"email":"x@y.zz","password":"secret1","username":"xyz"})"},
        {"PUT", "/v1/account/display-name", R"({"display_name":"Nobody"})"},
        {"GET", "/v1/account", ""},
        {"GET", "/v1/stats", ""},
        {"PUT", "/v1/stats/HightScore", R"({"value":5})"},
        {"GET", "/v1/user-data", ""},
        {"PUT", "/v1/user-data", R"({"data":{"skins":"1"}})"},
        {"GET", "/v1/inventory", ""},
        {"POST", "/v1/functions/AddMoney", R"({"params":{"amount":5},"log_event":true})"},
        {"GET", "/v1/leaderboards/HightScore", ""},
        {"GET", "/v1/friends", ""},
        {"POST", "/v1/friends", R"({"player_id":"0000000000000000"})"},
    };
    const std::string real = server->device_session("victim");
    auto client = server->client();
    for (const auto& route : routes) {
        // No token, a made-up one, and a real one with a character added, which would pass if only
        // the beginning were compared.
        for (const std::string& token : std::vector<std::string>{"", "not-a-session", real + "x"}) {
            auto answer = client.send(route.method, route.path, route.body, token);
            EXPECT_EQ(answer.status, 401)
                << route.method << " " << route.path << " [" << token << "]";
            EXPECT_EQ(answer.code(), "unauthorized");
        }
    }
    // Read with the untouched real token, which must still work after all the refusals. No money,
    // statistic or display name from the refused requests may have reached the account.
    EXPECT_EQ(client.get("/v1/inventory", real).body["currencies"]["MO"], 0);
    EXPECT_EQ(client.get("/v1/stats", real).body["statistics"], json::object());
    EXPECT_EQ(client.get("/v1/account", real).body["display_name"], nullptr);
}

TEST_P(AccountsTest, ExpiredSessionsAreRefused) {
    // A second server on the same store kind, since the fixture's server is set up without this
    // short lifetime.
    TestServer short_lived(GetParam(), [](Settings& settings) {
        settings.session_lifetime = std::chrono::seconds(2);
    });
    const std::string token = short_lived.device_session("brief");
    EXPECT_EQ(short_lived.client().get("/v1/stats", token).status, 200);
    // The token lies unused for longer than its lifetime, so the refusal is due whether time
    // counts from sign-in or from the last use.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    EXPECT_EQ(short_lived.client().get("/v1/stats", token).status, 401);
}

// Supplies the store parameter that GetParam returns; without an instantiation the TEST_P bodies
// above would not run.
PRISMFALL_ON_EVERY_STORE(AccountsTest);

}  // namespace
}  // namespace server::testing
