// The device-login flow against a fake identity service on loopback.

#include "game/online/facebook_login.h"

#include <gtest/gtest.h>

#include <atomic>

#include "game/online/http_transport.h"
#include "tests/game/online/loopback_http_server.h"

namespace game {
namespace {

// The order matters: the scope parameter is expected to list these in the same order, joined by
// commas.
const std::vector<std::string> readPermissions = {"public_profile", "email", "user_friends"};

// The answer to a poll while the user has not confirmed yet. It comes with HTTP status 400, so the
// login must look at the subcode to tell waiting from failure.
const char* pending =
    R"({"error":{"message":"User has not yet authorized your application","code":31,)"
    R"("error_subcode":1349174}})";

// Plays the identity service: hands out a code, then answers the status polls from a script.
class FakeIdentityService {
  public:
    // The script needs at least one entry. When it runs out, its last entry is repeated: with
    // three answers, polls 0, 1 and 2 get their own and poll 3 gets the third again.
    explicit FakeIdentityService(std::vector<std::pair<int, std::string>> statusAnswers)
        : statusAnswers_(std::move(statusAnswers)),
          server_([this](const httplib::Request& request, httplib::Response& response) {
              // The code request returns before the counter, so only status polls are counted. The
              // interval of 0 keeps the tests from waiting between polls.
              if (request.path == "/v19.0/device/login") {
                  response.set_content(
                      R"({"code":"LONG-CODE","user_code":"A1B2C3","verification_uri":)"
                      R"("https://facebook.test/device","expires_in":420,"interval":0})",
                      "application/json");
                  return;
              }
              const std::size_t index = polls_++;
              const auto& [status, body] =
                  statusAnswers_[std::min(index, statusAnswers_.size() - 1)];
              response.status = status;
              response.set_content(body, "application/json");
          }) {}

    FacebookSettings settings() const {
        // The trailing slash is deliberate: the recorded request paths must still have a single
        // slash after the version.
        return FacebookSettings{server_.url() + "/v19.0/", "1234", "client-token"};
    }
    std::vector<testing::RecordedRequest> received() const { return server_.received(); }
    std::size_t polls() const { return polls_; }

  private:
    std::vector<std::pair<int, std::string>> statusAnswers_;
    // Atomic because the server's handler increments it while the test reads it from its own
    // thread.
    std::atomic<std::size_t> polls_{0};
    // Declared last so that the script and the counter exist before the first request can arrive,
    // and are destroyed only after the server.
    testing::LoopbackHttpServer server_;
};

// Plays the game's main loop: each turn first delivers finished HTTP answers, then lets the login
// act on them. Both calls are needed for the flow to advance.
void runUntil(HttpTransport& transport, FacebookLogin& login, const std::function<bool()>& done) {
    ASSERT_TRUE(testing::pumpUntil(
        [&] {
            transport.pump();
            login.update();
        },
        done));
}

TEST(FacebookLogin, DeviceFlowShowsTheCodeThenReceivesTheToken) {
    FakeIdentityService service({{400, pending},
                                 {400, pending},
                                 {200, R"({"access_token":"EAAB-token","expires_in":5183944})"}});
    HttpTransport transport;
    FacebookLogin login(transport, service.settings());
    // Constructing the login is not enough; it counts as initialised only after initialise() has
    // accepted the settings.
    EXPECT_FALSE(login.isInitialised());
    login.initialise();
    ASSERT_TRUE(login.isInitialised()) << login.lastError();

    login.logIn(readPermissions);
    std::optional<FacebookDevicePrompt> shown;
    runUntil(transport, login, [&] {
        // The prompt exists only while the user still has to confirm, so it is caught during the
        // wait; after the login it is gone, as checked below.
        if (!shown) shown = login.prompt();
        return login.isLoggedIn();
    });
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->userCode, "A1B2C3");
    EXPECT_EQ(shown->verificationUri, "https://facebook.test/device");
    EXPECT_FALSE(login.prompt().has_value());
    EXPECT_EQ(login.accessToken(), "EAAB-token");
    EXPECT_EQ(login.lastError(), "");

    const auto requests = service.received();
    // One request for the code and three polls: two answered as pending, the third with the token.
    ASSERT_EQ(requests.size(), 4u);
    // The access token sent here is the app id and the client token joined by a bar, and every
    // later poll repeats it next to the device code.
    EXPECT_EQ(requests[0].path,
              "/v19.0/device/login?access_token=1234|client-token&scope=public_profile,email,"
              "user_friends");
    for (std::size_t i = 1; i < requests.size(); ++i)
        EXPECT_EQ(requests[i].path,
                  "/v19.0/device/login_status?access_token=1234|client-token&code=LONG-CODE");

    // Logging out must forget the token as well as the logged-in state.
    login.logOut();
    EXPECT_FALSE(login.isLoggedIn());
    EXPECT_EQ(login.accessToken(), "");
}

// A request to slow down is not a failure: the login goes on, with the prompt still shown, but
// polls less often.
TEST(FacebookLogin, SlowDownMakesThePollsWaitLonger) {
    FakeIdentityService service(
        {{400, R"({"error":{"message":"slow down","code":31,"error_subcode":1349172}})"},
         {200, R"({"access_token":"late"})"}});
    HttpTransport transport;
    FacebookLogin login(transport, service.settings());
    login.initialise();
    login.logIn(readPermissions);
    // Waiting for no pending requests as well as for the first poll makes sure that the slow-down
    // answer has been handled before the clock starts.
    runUntil(transport, login, [&] { return service.polls() == 1 && transport.pending() == 0; });
    // The next poll may not come before the longer interval has passed.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until) {
        transport.pump();
        login.update();
    }
    EXPECT_EQ(service.polls(), 1u);
    EXPECT_FALSE(login.isLoggedIn());
    EXPECT_TRUE(login.prompt().has_value());
}

// One answer to the first status poll that must end the login, with the part of the error text
// that tells its reason.
struct FailureCase {
    const char* name;
    int status;
    const char* body;
    const char* errorPart;
};

void PrintTo(const FailureCase& row, std::ostream* out) {
    *out << row.name;
}

// Status 400 alone does not decide the outcome: an expired code is known by its subcode, while a
// refusal passes on the service's own message. A 200 without a token is an error too, and a body
// that is not JSON is reported by its HTTP status.
const FailureCase failureCases[] = {
    {"CodeExpired", 400, R"({"error":{"message":"expired","code":31,"error_subcode":1349152}})",
     "expired before it was confirmed"},
    {"Refused", 400, R"({"error":{"message":"Invalid OAuth access token.","code":190}})",
     "refused the login: Invalid OAuth access token."},
    {"NoToken", 200, R"({"expires_in":60})", "carries no \"access_token\""},
    {"NotJson", 502, "<html>bad gateway</html>", "HTTP 502"},
};

class FacebookLoginFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FacebookLoginFailure, EndsTheLoginWithAReason) {
    const FailureCase& row = GetParam();
    FakeIdentityService service({{row.status, row.body}});
    HttpTransport transport;
    FacebookLogin login(transport, service.settings());
    login.initialise();
    login.logIn(readPermissions);
    // A non-empty error is the sign that the login has ended, so the wait works for every row
    // whatever its reason.
    runUntil(transport, login, [&] { return !login.lastError().empty(); });
    EXPECT_NE(login.lastError().find(row.errorPart), std::string::npos) << login.lastError();
    EXPECT_FALSE(login.isLoggedIn());
    // The prompt must go away with the failed login, or the player would be left looking at a code
    // that no longer leads anywhere.
    EXPECT_FALSE(login.prompt().has_value());
    EXPECT_EQ(login.accessToken(), "");
}

INSTANTIATE_TEST_SUITE_P(IdentityService, FacebookLoginFailure, ::testing::ValuesIn(failureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FacebookLogin, UnreachableServiceEndsTheLogin) {
    HttpTransport transport;
    // Nothing is expected to listen on port 1, so the very first request, the one for the code,
    // already fails.
    FacebookLogin login(transport, FacebookSettings{"http://127.0.0.1:1", "1234", "client-token"});
    login.initialise();
    login.logIn(readPermissions);
    runUntil(transport, login, [&] { return !login.lastError().empty(); });
    EXPECT_NE(login.lastError().find("cannot reach the identity service"), std::string::npos)
        << login.lastError();
    EXPECT_FALSE(login.isLoggedIn());
}

TEST(FacebookLogin, MissingSettingsLeaveItUninitialisedAndSayWhich) {
    HttpTransport transport;
    // Each case leaves one setting empty and names the configuration key that the error has to
    // mention.
    const std::pair<FacebookSettings, const char*> cases[] = {
        {FacebookSettings{"https://graph.test", "", "token"}, "facebook.app_id"},
        {FacebookSettings{"https://graph.test", "1234", ""}, "facebook.client_token"},
    };
    for (const auto& [settings, setting] : cases) {
        FacebookLogin login(transport, settings);
        login.initialise();
        EXPECT_FALSE(login.isInitialised());
        EXPECT_NE(login.lastError().find(setting), std::string::npos) << login.lastError();
        // Logging in without a successful initialise() must not send a request, which the count of
        // pending requests shows at once.
        login.logIn(readPermissions);
        EXPECT_EQ(transport.pending(), 0u) << "nothing is sent before initialisation";
    }
}

TEST(FacebookLogin, LogOutAbandonsALoginUnderWay) {
    // The script would grant a token on the first poll, so only the logout can keep this login
    // from succeeding.
    FakeIdentityService service({{200, R"({"access_token":"too-late"})"}});
    HttpTransport transport;
    FacebookLogin login(transport, service.settings());
    login.initialise();
    login.logIn(readPermissions);
    runUntil(transport, login, [&] { return login.prompt().has_value(); });
    login.update();  // the status poll is on its way
    login.logOut();
    // Run until the transport has nothing left, so that a late answer has had its chance to
    // arrive. It must not bring the abandoned login back.
    runUntil(transport, login, [&] { return transport.pending() == 0; });
    EXPECT_FALSE(login.isLoggedIn());
    EXPECT_EQ(login.accessToken(), "");
}

}  // namespace
}  // namespace game
