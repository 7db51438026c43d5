/*
 * Runs a server inside the test process on a database of its own. The TestServer constructor
 * creates the database, builds settings around its URL, lets the caller adjust them and only then
 * starts the server. StoreTest does this once per test and routes the adjustment through its
 * virtual adjust().
 */
#include "support/test_server.h"

namespace server::testing {

Settings test_settings(const std::string& database_url) {
    Settings settings;
    settings.listen = "127.0.0.1:0";
    settings.database = database_url;
    settings.database_options.pool_size = 4;
    settings.io_threads = 2;
    settings.worker_threads = 2;
    settings.password_cost = {1, 8 * 1024};
    settings.sign_in_limit = {0, 0};
    settings.player_limit = {0, 0};
    settings.anonymous_limit = {0, 0};
    settings.earning.enabled = false;
    settings.shutdown_grace = std::chrono::milliseconds(5000);
    return settings;
}

TestServer::TestServer(const std::string& store, const std::function<void(Settings&)>& adjust)
    : database_(store) {
    Settings settings = test_settings(database_.url());
    if (adjust) adjust(settings);
    server_ = std::make_unique<Server>(settings);
    // The settings ask for port 0, so the port actually bound is known only from what start()
    // returns.
    port_ = server_->start();
}

TestServer::~TestServer() {
    // Stops the server while its database still exists: database_ is declared before server_ and
    // so is destroyed after it.
    server_->stop();
}

std::string TestServer::device_session(const std::string& device_id) {
    auto answer = client().post("/v1/auth/device", {{"device_id", device_id}});
    if (answer.status != 200) {
        throw std::runtime_error("device sign-in failed with " + std::to_string(answer.status) +
                                 ": " + answer.body.dump());
    }
    return answer.body["session_token"].get<std::string>();
}

std::string TestServer::player_of(const std::string& token) {
    return client().get("/v1/account", token).body["player_id"].get<std::string>();
}

void StoreTest::SetUp() {
    std::string reason;
    // GTEST_SKIP returns from SetUp, so `server` stays null in a skipped test and TearDown
    // overrides must allow for that.
    if (TestDatabase::unavailable(GetParam(), reason)) GTEST_SKIP() << reason;
    server =
        std::make_unique<TestServer>(GetParam(), [this](Settings& settings) { adjust(settings); });
}

std::string store_name(const ::testing::TestParamInfo<std::string>& info) {
    return info.param;
}

}  // namespace server::testing
