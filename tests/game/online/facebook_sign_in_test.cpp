// Facebook sign-in end to end: the game's device login at a fake identity service gives an
// access token, and prismfall-server checks that token with the same fake service.

#include <gtest/gtest.h>

#include <stdlib.h>

#include "game/online/facebook_login.h"
#include "game/online/game_backend.h"
#include "game/online/http_transport.h"
#include "tests/game/online/loopback_http_server.h"
#include "tests/support/server_process.h"

namespace game {
namespace {

// Device login for the game, token inspection for the server; one Facebook user.
void identityService(const httplib::Request& request, httplib::Response& response) {
    // The paths carry no version here because both the game and the server are given the bare
    // address of this service.
    if (request.path == "/device/login") {
        response.set_content(R"({"code":"DEVICE-CODE","user_code":"QX7T","verification_uri":)"
                             R"("https://facebook.test/device","expires_in":420,"interval":0})",
                             "application/json");
    } else if (request.path == "/device/login_status") {
        // There is no pending stage: the first poll already gets the token, as the waiting is
        // covered by the device-login tests.
        response.set_content(R"({"access_token":"EAAB-user-1","expires_in":5183944})",
                             "application/json");
    } else if (request.path == "/debug_token") {
        // A token is valid only if it is the one issued above and the question comes with the app
        // id and app secret joined by a bar. The game itself holds only the client token, so this
        // also checks that the server uses its own credentials.
        const bool valid = request.get_param_value("input_token") == "EAAB-user-1" &&
                           request.get_param_value("access_token") == "1234|app-secret";
        response.set_content(std::string(R"({"data":{"app_id":"1234","is_valid":)") +
                                 (valid ? "true" : "false") + R"(,"user_id":"fb-user-1"}})",
                             "application/json");
    } else {
        // A path that neither side should ask for gets a 404, so a wrongly built address shows up
        // as an error.
        response.status = 404;
    }
}

// The account must follow the Facebook user: the first sign-in creates it, the second finds it
// again. A token that the identity service reports as invalid must give no session.
TEST(FacebookSignIn, DeviceLoginTokenSignsInToTheBackendAsTheSameAccountEachTime) {
    char pattern[] = "/tmp/prismfall-facebook-XXXXXX";
    const std::filesystem::path folder = ::mkdtemp(pattern);
    {
        // Declared before the server, and so destroyed after it, because the server asks this
        // service about tokens during each sign-in. The block ends both before the folder with the
        // database is removed.
        testing::LoopbackHttpServer facebook(identityService);
        support::ServerProcess server(support::sqlite_url(folder / "backend.sqlite3"),
                                      {"--facebook-graph-url", facebook.url(), "--facebook-app-id",
                                       "1234", "--facebook-app-secret", "app-secret"});
        HttpTransport transport;
        // The game's login and the server use the same fake service and app id, but the game has
        // the client token where the server has the app secret.
        FacebookLogin login(transport, FacebookSettings{facebook.url(), "1234", "client-token"});
        login.initialise();
        login.logIn({"public_profile", "email", "user_friends"});
        // The login and the backend clients share one transport, so from here on pumping it
        // delivers the answers of both.
        ASSERT_TRUE(testing::pumpUntil(
            [&] {
                transport.pump();
                login.update();
            },
            [&] { return login.isLoggedIn(); }))
            << login.lastError();

        std::vector<SignInResult> signIns;
        for (int attempt = 0; attempt < 2; ++attempt) {
            // A new client for each attempt has no session from the one before, so the second
            // sign-in rests on the token alone.
            GameBackend backend(transport, server.url());
            backend.setTitleId("prismfall");
            backend.loginWithFacebook(
                login.accessToken(), [&](const SignInResult& result) { signIns.push_back(result); },
                [](const BackendError& e) { ADD_FAILURE() << e.report(); });
            // Waiting for one more result per round keeps the order fixed: the first entry is the
            // sign-in that created the account.
            ASSERT_TRUE(testing::pumpUntil([&] { transport.pump(); },
                                           [&] { return signIns.size() == attempt + 1u; }));
        }
        EXPECT_TRUE(signIns[0].newlyCreated);
        EXPECT_FALSE(signIns[1].newlyCreated);
        EXPECT_EQ(signIns[0].playerId, signIns[1].playerId);

        // A token the identity service does not vouch for is refused with the backend's reason.
        GameBackend backend(transport, server.url());
        backend.setTitleId("prismfall");
        std::optional<BackendError> refused;
        backend.loginWithFacebook(
            "forged-token",
            [](const SignInResult&) { ADD_FAILURE() << "a forged token signed in"; },
            [&](const BackendError& e) { refused = e; });
        ASSERT_TRUE(
            testing::pumpUntil([&] { transport.pump(); }, [&] { return refused.has_value(); }));
        // The fake service answers the forged token with status 200 and even a user id, so the
        // server has to go by the is_valid field to refuse it.
        EXPECT_EQ(refused->code, "facebook_token_invalid") << refused->report();
        // A refused sign-in must leave the client without a session.
        EXPECT_FALSE(backend.isSignedIn());
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace game
