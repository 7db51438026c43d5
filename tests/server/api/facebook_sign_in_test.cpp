/*
 * Signs players in with Facebook tokens against a small HTTP server on loopback that plays the
 * identity service, and checks the answer for each verdict that service can give. The fake chooses
 * its reply by the token's text, so a test picks a scenario just by the token it sends. A test
 * first calls start() with the service's address, which builds the database and the server, and
 * then sign_in(). The app id and secret are shared by the fake and the server's settings, so the
 * two agree on the credentials.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <sstream>
#include <thread>

#include "support/test_server.h"

namespace server::testing {
namespace {

using nlohmann::json;

constexpr const char* app_id = "1234567";
constexpr const char* app_secret = "s3cr3t-app-secret";

// Stands in for the identity service's token-inspection endpoint on loopback.
class FakeIdentityService {
  public:
    // Returns only once the fake is listening, so a test can pass url() on at once.
    FakeIdentityService() {
        service_.Get("/debug_token", [](const httplib::Request& request,
                                        httplib::Response& answer) {
            // The server has to present the app id and secret joined by a bar. With anything else
            // even a good token gets a 400, so the tests that expect 200 also check the
            // credentials sent.
            if (request.get_param_value("access_token") != std::string(app_id) + "|" + app_secret) {
                answer.status = 400;
                answer.set_content(R"({"error":{"message":"bad app credentials","code":190}})",
                                   "application/json");
                return;
            }
            const std::string token = request.get_param_value("input_token");
            json data;
            // Two tokens for one user: a second sign-in with a different token must find the same
            // account, which shows that accounts hang on the user id and not on the token.
            if (token == "good-token" || token == "good-token-again") {
                data = {{"app_id", app_id}, {"is_valid", true}, {"user_id", "fb-42"}};
            } else if (token == "other-user") {
                data = {{"app_id", app_id}, {"is_valid", true}, {"user_id", "fb-43"}};
            } else if (token == "other-app") {
                // Valid and for the same user as the good token. Only the app id differs, so a
                // refusal can come only from comparing it.
                data = {{"app_id", "7654321"}, {"is_valid", true}, {"user_id", "fb-42"}};
            } else if (token == "expired") {
                // Here only is_valid differs from the good token's data.
                data = {{"app_id", app_id}, {"is_valid", false}, {"user_id", "fb-42"}};
            } else if (token == "garbage") {
                answer.set_content("<html>oops</html>", "text/html");
                return;
            } else if (token == "broken") {
                answer.status = 500;
                answer.set_content("{}", "application/json");
                return;
            } else {
                // Tokens not named above end here, among them the "unknown" of the refusal test.
                answer.status = 400;
                answer.set_content(
                    R"({"error":{"message":"Invalid OAuth access token","code":190}})",
                    "application/json");
                return;
            }
            answer.set_content(json{{"data", data}}.dump(), "application/json");
        });
        // Binding before the thread starts fixes the port first; port_ is then only read.
        port_ = service_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { service_.listen_after_bind(); });
        while (!service_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FakeIdentityService() {
        // stop() makes listen_after_bind() return, which lets join() finish. Destroying a thread
        // that is still joinable would end the whole test program.
        service_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    httplib::Server service_;
    int port_ = 0;
    std::thread thread_;
};

class FacebookSignInTest : public ::testing::Test {
  protected:
    void start(const std::string& graph_url) {
        logger = std::make_shared<spdlog::logger>(
            "facebook-test", std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
        // The lowest level lets every message through, so the search for the secret covers debug
        // output too.
        logger->set_level(spdlog::level::trace);
        database = std::make_unique<TestDatabase>(sqlite_store);
        Settings settings = test_settings(database->url());
        settings.facebook = {graph_url, app_id, app_secret, std::chrono::milliseconds(2000)};
        server = std::make_unique<Server>(settings, logger);
        port = server->start();
    }
    ApiResult sign_in(const std::string& token, const std::string& title = "prismfall") {
        return ApiClient(port).post("/v1/auth/facebook",
                                    {{"access_token", token}, {"title_id", title}});
    }

    // Members are destroyed in reverse order: the server goes first, then the database, the
    // logger, the stream the logger writes to, and last the fake service. Keep the server below
    // what it uses.
    FakeIdentityService identity;
    std::ostringstream log;
    std::shared_ptr<spdlog::logger> logger;
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<Server> server;
    int port = 0;
};

TEST_F(FacebookSignInTest, AVouchedTokenCreatesTheAccountThenSignsItIn) {
    start(identity.url());
    auto first = sign_in("good-token");
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_TRUE(first.body["newly_created"].get<bool>());
    auto again = sign_in("good-token-again");
    ASSERT_EQ(again.status, 200);
    EXPECT_FALSE(again.body["newly_created"].get<bool>());
    EXPECT_EQ(again.body["player_id"], first.body["player_id"]);
    auto other = sign_in("other-user");
    EXPECT_NE(other.body["player_id"], first.body["player_id"]);
}

TEST_F(FacebookSignInTest, TokensTheServiceDoesNotVouchForAreRefused) {
    start(identity.url());
    struct Case {
        std::string token, title;
        int status;
        std::string code;
    };
    // The 401 rows are verdicts on the token, the 502 rows are replies from the service that can't
    // be used, and the 400 rows are faults in the client's own request. The title row uses a good
    // token, so only the title can be the cause.
    const std::vector<Case> cases = {
        {"other-app", "prismfall", 401, "facebook_token_invalid"},
        {"expired", "prismfall", 401, "facebook_token_invalid"},
        {"unknown", "prismfall", 401, "facebook_token_invalid"},
        {"garbage", "prismfall", 502, "identity_service_unavailable"},
        {"broken", "prismfall", 502, "identity_service_unavailable"},
        {"good-token", "another-game", 400, "invalid_request"},
        {"", "prismfall", 400, "invalid_request"},
    };
    for (const auto& c : cases) {
        auto answer = sign_in(c.token, c.title);
        EXPECT_EQ(answer.status, c.status) << c.token;
        EXPECT_EQ(answer.code(), c.code) << c.token;
    }
    // Checked after all the cases, so the log includes what was written on the failing paths.
    EXPECT_EQ(log.str().find(app_secret), std::string::npos) << "the app secret reached the log";
}

TEST_F(FacebookSignInTest, AnUnreachableServiceIsReportedAsUnavailable) {
    // Nothing is expected to listen on port 1, so the server's call to the service fails without
    // any reply.
    start("http://127.0.0.1:1");
    auto answer = sign_in("good-token");
    EXPECT_EQ(answer.status, 502);
    EXPECT_EQ(answer.code(), "identity_service_unavailable");
}

TEST_F(FacebookSignInTest, WithoutAnAppFacebookSignInIsUnavailable) {
    // Doesn't use start(), which would fill in the Facebook settings. The expected 503 tells a
    // server without an app from one whose service fails, which answers 502.
    database = std::make_unique<TestDatabase>(sqlite_store);
    server = std::make_unique<Server>(test_settings(database->url()));
    port = server->start();
    auto answer = sign_in("good-token");
    EXPECT_EQ(answer.status, 503);
    EXPECT_EQ(answer.code(), "facebook_not_configured");
}

}  // namespace
}  // namespace server::testing
