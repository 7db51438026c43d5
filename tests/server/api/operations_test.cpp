/*
 * Checks what an operator relies on: metrics, the request log, rate limits, the worker thread
 * setting and an orderly stop. Each test calls start(), which can change the settings before the
 * server is built, and then talks to it over HTTP. The log goes to a string stream, which two of
 * the server's life stages share: it is filled while requests run and read after stop(). The rate
 * limit tests spend small budgets request by request, so their calls must keep their order and
 * number.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <future>
#include <sstream>
#include <thread>

#include "support/test_server.h"

namespace server::testing {
namespace {

using nlohmann::json;

class OperationsTest : public ::testing::Test {
  protected:
    // `adjust` runs last and can override anything set here. Port 0 lets the system choose a free
    // port for the metrics, which is why metrics() asks the server for it after the start.
    void start(const std::function<void(Settings&)>& adjust = {}) {
        logger = std::make_shared<spdlog::logger>(
            "operations-test", std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
        logger->set_level(spdlog::level::info);
        database = std::make_unique<TestDatabase>(sqlite_store);
        Settings settings = test_settings(database->url());
        settings.metrics_listen = "127.0.0.1:0";
        if (adjust) adjust(settings);
        server = std::make_unique<Server>(settings, logger);
        port = server->start();
    }
    std::string metrics() {
        auto result = httplib::Client("127.0.0.1", server->metrics_port()).Get("/metrics");
        // A failed request gives an empty text, so the searches in the test fail in the usual way
        // instead of reading a missing result.
        return result ? result->body : "";
    }

    // Destroyed in reverse order: the server before the database and the logger, and the logger
    // before the stream it writes to.
    std::ostringstream log;
    std::shared_ptr<spdlog::logger> logger;
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<Server> server;
    int port = 0;
};

TEST_F(OperationsTest, HealthAndMetricsDescribeTheTraffic) {
    start();
    ApiClient client(port);
    EXPECT_EQ(client.get("/healthz").body, (json{{"status", "ok"}}));
    for (int i = 0; i < 3; ++i)
        client.post("/v1/auth/device", {{"device_id", "metered"}});
    // Sent without a token, to produce the 401 that is counted under its own status label below.
    client.get("/v1/stats");
    const std::string text = metrics();
    EXPECT_NE(
        text.find(R"(prismfall_http_requests_total{route="POST /v1/auth/device",status="200"} 3)"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find(R"(prismfall_http_requests_total{route="GET /v1/stats",status="401"} 1)"),
              std::string::npos);
    // The +Inf bucket holds every observation whatever its duration, so it must equal the route's
    // count of 3.
    EXPECT_NE(
        text.find(
            R"(prismfall_http_request_duration_seconds_bucket{route="POST /v1/auth/device",le="+Inf"} 3)"),
        std::string::npos);
    EXPECT_NE(
        text.find(
            R"(prismfall_http_request_duration_seconds_count{route="POST /v1/auth/device"} 3)"),
        std::string::npos);
    // The values depend on the run, so only the names are looked for. The trailing space ends the
    // name and rules out a longer one.
    EXPECT_NE(text.find("prismfall_db_seconds_total "), std::string::npos);
    EXPECT_NE(text.find("prismfall_db_statements_total "), std::string::npos);
    EXPECT_NE(text.find("prismfall_http_open_connections "), std::string::npos);

    // Players never see the metrics; the monitoring listener serves nothing else.
    EXPECT_EQ(client.get("/metrics").status, 404);
    ApiClient monitoring(server->metrics_port());
    EXPECT_EQ(monitoring.post("/v1/auth/device", {{"device_id", "sneaky"}}).status, 404);
    EXPECT_EQ(monitoring.get("/healthz").status, 200);
}

TEST_F(OperationsTest, EachRequestIsLoggedOnceWithoutSecrets) {
    start();
    ApiClient client(port);
    client.post(
        "/v1/auth/register",
        {{"email", "log@example.com"}, {"password", "never-in-the-log"}, {"username", "logger"}});
    auto signed_in = client.post("/v1/auth/email",
                                 {{"email", "log@example.com"}, {"password", "never-in-the-log"}});
    const std::string token = signed_in.body["session_token"];
    client.get("/v1/stats", token);
    // Stopping first means the requests are finished and their lines written before the stream is
    // read.
    server->stop();
    const std::string text = log.str();
    EXPECT_NE(text.find("POST /v1/auth/email 200"), std::string::npos) << text;
    EXPECT_NE(text.find("GET /v1/stats 200"), std::string::npos) << text;
    EXPECT_NE(text.find("player=" + signed_in.body["player_id"].get<std::string>()),
              std::string::npos);
    EXPECT_NE(text.find("ms"), std::string::npos);
    // The password was sent twice and the token once, so neither their bodies nor the
    // Authorization header may have been copied into the log.
    EXPECT_EQ(text.find("never-in-the-log"), std::string::npos);
    EXPECT_EQ(text.find(token), std::string::npos);
}

TEST_F(OperationsTest, SignInsPerAddressAndRequestsPerSessionAreRateLimited) {
    start([](Settings& settings) {
        // Each pair is the rate per second and the number allowed at once. With {0.5, 2} two
        // sign-ins pass and the third is refused; one more is earned after 1 / 0.5 = 2 seconds,
        // the Retry-After expected below.
        settings.sign_in_limit = {0.5, 2};
        settings.player_limit = {0.5, 3};
    });
    ApiClient client(port);
    auto first = client.post("/v1/auth/device", {{"device_id", "limited"}});
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(client.post("/v1/auth/device", {{"device_id", "limited"}}).status, 200);
    auto third = client.post("/v1/auth/device", {{"device_id", "limited"}});
    EXPECT_EQ(third.status, 429);
    EXPECT_EQ(third.code(), "rate_limited");
    EXPECT_EQ(third.header("Retry-After"), "2");

    const std::string token = first.body["session_token"];
    // The sign-ins above didn't touch this budget: three reads pass and the fourth is refused. A
    // pause of two seconds in between would earn another read and break the count.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(client.get("/v1/stats", token).status, 200) << i;
    auto limited = client.get("/v1/stats", token);
    EXPECT_EQ(limited.status, 429);
    EXPECT_FALSE(limited.header("Retry-After").empty());
}

TEST_F(OperationsTest, AllSessionsOfAPlayerShareItsRateAndUnknownTokensAreLimitedPerAddress) {
    start([](Settings& settings) {
        // At 0.1 per second a single request takes ten seconds to earn back, so in a quick run the
        // budgets of 5 don't refill.
        settings.player_limit = {0.1, 5};
        settings.anonymous_limit = {0.1, 5};
    });
    ApiClient client(port);
    auto session_of = [&](const std::string& device) {
        return client.post("/v1/auth/device", {{"device_id", device}})
            .body["session_token"]
            .get<std::string>();
    };
    const std::string first = session_of("twin");
    const std::string second = session_of("twin");
    const std::string other = session_of("other");
    // Each token's first use looks it up (three of the address's five), then it is remembered.
    for (const auto& token : {first, second, first, second, first})
        EXPECT_EQ(client.get("/v1/stats", token).status, 200);
    // The loop spent all five, three with the first token and two with the second. The sixth is
    // refused although this token was used only twice.
    EXPECT_EQ(client.get("/v1/stats", second).status, 429) << "one player, one budget";
    // Another player has a budget of its own. This is also the third look-up charged to the
    // address.
    EXPECT_EQ(client.get("/v1/stats", other).status, 200);

    // These two use up what is left of the address's five after three look-ups, so the next
    // unknown token gets 429 instead of 401.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(client.get("/v1/stats", "garbage-" + std::to_string(i)).status, 401) << i;
    auto refused = client.get("/v1/stats", "garbage-more");
    EXPECT_EQ(refused.status, 429) << "refused without a look-up";
    EXPECT_EQ(refused.code(), "rate_limited");
    EXPECT_EQ(client.get("/v1/stats").status, 429) << "no token at all";
    EXPECT_EQ(client.get("/healthz").status, 429) << "the open routes share the budget";
    // Known tokens are charged to the player, not to the address. This player has used one of
    // five, so the address's empty budget doesn't matter.
    EXPECT_EQ(client.get("/v1/stats", other).status, 200) << "a remembered session goes on";
}

TEST_F(OperationsTest, NoWorkerThreadCountMeansOnePerCoreAndANegativeOneIsRefused) {
    start([](Settings& settings) { settings.worker_threads = 0; });
    ApiClient client(port);
    const json account = {
        {"email", "ada@example.com"}, {"password", "correct horse"}, {"username", "ada"}};
    EXPECT_EQ(client.post("/v1/auth/register", account).status, 200);
    EXPECT_EQ(
        client.post("/v1/auth/email", {{"email", "ada@example.com"}, {"password", "correct horse"}})
            .status,
        200);
    // Ends the first server before another is set up on the same database.
    server->stop();

    Settings negative = test_settings(database->url());
    negative.worker_threads = -1;
    // The constructor accepts the value; the refusal is expected from start(), so only that call
    // stands in the try block.
    Server refused(negative, logger);
    try {
        refused.start();
        // Reached only if start() returns. An exception of another type isn't caught below and
        // fails the test as well.
        ADD_FAILURE() << "a negative worker thread count was accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("got -1"), std::string::npos) << error.what();
    }
}

TEST_F(OperationsTest, StoppingFinishesRequestsInFlightAndRefusesNewOnes) {
    // An identity service that answers slowly keeps a Facebook sign-in in flight for certain.
    std::atomic<bool> asked{false};
    httplib::Server identity;
    identity.Get("/debug_token", [&](const httplib::Request&, httplib::Response& answer) {
        // Set before the pause, so the test learns that the sign-in has got this far while 300 ms
        // of it are still to come.
        asked = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        answer.set_content(R"({"data":{"app_id":"42","is_valid":true,"user_id":"fb-late"}})",
                           "application/json");
    });
    const int identity_port = identity.bind_to_any_port("127.0.0.1");
    std::thread identity_thread([&] { identity.listen_after_bind(); });
    start([&](Settings& settings) {
        // The app id must match the "42" in the reply above, or the sign-in would be refused
        // instead of finished. The 5000 ms leave ample room for the 300 ms pause.
        settings.facebook = {"http://127.0.0.1:" + std::to_string(identity_port), "42", "secret",
                             std::chrono::milliseconds(5000)};
    });
    // Runs on its own thread, because the call blocks until the sign-in is answered and the test
    // has to call stop() meanwhile.
    auto in_flight = std::async(std::launch::async, [this] {
        return ApiClient(port).post("/v1/auth/facebook",
                                    {{"access_token", "late"}, {"title_id", "prismfall"}});
    });
    while (!asked)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server->stop();
    auto answer = in_flight.get();
    EXPECT_EQ(answer.status, 200) << answer.body;
    // 0 is not an HTTP status: the client got no answer at all, since nothing listens on the port
    // any more.
    EXPECT_EQ(ApiClient(port).get("/healthz").status, 0);
    // The identity service has to outlive stop(), which waits for a sign-in that needs its reply.
    // The thread is joined before the locals it refers to go out of scope.
    identity.stop();
    identity_thread.join();

    // The account was stored before the database closed.
    auto db = open_database(database->url(), DatabaseOptions{});
    auto rows = with_read(*db, [](Transaction& tx) {
        return tx.query("SELECT player_id FROM facebook_logins WHERE facebook_user_id = 'fb-late'");
    });
    EXPECT_EQ(rows.size(), 1u);
}

}  // namespace
}  // namespace server::testing
