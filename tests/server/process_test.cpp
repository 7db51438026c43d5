#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <thread>

#include "support/api_client.h"
#include "support/seed.h"
#include "support/test_database.h"
#include "tests/support/server_process.h"

namespace server::testing {
namespace {

using support::ServerProcess;

// Cheap password hashing, no rate or earning limits, a small pool: the settings of the servers
// the other tests start in their own process.
const std::vector<std::string> test_arguments = {
    "--password-ops", "1", "--password-memory-kib", "8", "--sign-in-rate",   "0",
    "--player-rate",  "0", "--anonymous-rate",      "0", "--earning-limits", "false",
    "--db-pool-size", "4"};

class ProcessTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        std::string reason;
        if (TestDatabase::unavailable(GetParam(), reason)) GTEST_SKIP() << reason;
        database = std::make_unique<TestDatabase>(GetParam());
    }
    static std::string session(int port, const std::string& device) {
        return ApiClient(port)
            .post("/v1/auth/device", {{"device_id", device}})
            .body["session_token"];
    }
    std::unique_ptr<TestDatabase> database;
};

TEST_P(ProcessTest, PrintsItsAddressFirstAndStopsCleanlyOnSigterm) {
    ServerProcess process(database->url(), test_arguments);
    EXPECT_EQ(process.first_line().rfind("listening on 127.0.0.1:", 0), 0u) << process.first_line();
    ASSERT_GT(process.port(), 0);
    EXPECT_EQ(ApiClient(process.port()).get("/healthz").status, 200);
    EXPECT_EQ(process.stop_with(SIGTERM), 0);
}

TEST_P(ProcessTest, EveryAcknowledgedCreditSurvivesAKill) {
    std::string token;
    std::atomic<int> acknowledged{0};
    constexpr int writers = 4;
    {
        ServerProcess process(database->url(), test_arguments);
        token = session(process.port(), "crash-victim");
        std::atomic<bool> go_on{true};
        std::vector<std::thread> threads;
        for (int w = 0; w < writers; ++w) {
            threads.emplace_back([&, port = process.port()] {
                ApiClient client(port);
                while (go_on) {
                    if (client.call(token, "AddMoney", {{"amount", 1}}).status != 200) return;
                    ++acknowledged;
                }
            });
        }
        while (acknowledged < 300)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        process.stop_with(SIGKILL);
        go_on = false;
        for (auto& thread : threads)
            thread.join();
    }
    ServerProcess restarted(database->url(), test_arguments);
    const int balance =
        ApiClient(restarted.port()).get("/v1/inventory", token).body["currencies"]["MO"];
    EXPECT_GE(balance, acknowledged.load());
    // At most the one request each writer had in flight may have landed unacknowledged.
    EXPECT_LE(balance, acknowledged.load() + writers);
}

INSTANTIATE_TEST_SUITE_P(Stores, ProcessTest,
                         ::testing::Values(std::string(sqlite_store),
                                           std::string(postgresql_store)),
                         [](const auto& info) { return info.param; });

TEST(ProcessesOnOnePostgresql, ConcurrentDebitsThroughTwoServersNeverOverdraw) {
    std::string reason;
    if (TestDatabase::unavailable(postgresql_store, reason)) GTEST_SKIP() << reason;
    TestDatabase database(postgresql_store);
    ServerProcess first(database.url(), test_arguments);
    ServerProcess second(database.url(), test_arguments);
    const std::string token = ApiClient(first.port())
                                  .post("/v1/auth/device", {{"device_id", "shared"}})
                                  .body["session_token"];
    const std::string player = ApiClient(second.port()).get("/v1/account", token).body["player_id"];
    seed_profile(database.url(), player, {{"GO", 500}});

    constexpr int clients_per_server = 16;
    constexpr int debits_each = 25;  // 800 debits of 1 against 500
    std::atomic<int> accepted{0}, refused{0}, other{0};
    std::vector<std::thread> threads;
    for (int port : {first.port(), second.port()}) {
        for (int c = 0; c < clients_per_server; ++c) {
            threads.emplace_back([&, port] {
                ApiClient client(port);
                for (int i = 0; i < debits_each; ++i) {
                    auto answer =
                        client.call(token, "SubCurrency", {{"money", "GO"}, {"amount", 1}});
                    if (answer.status == 200) {
                        ++accepted;
                    } else if (answer.code() == "insufficient_funds") {
                        ++refused;
                    } else {
                        ++other;
                    }
                }
            });
        }
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(accepted.load(), 500);
    EXPECT_EQ(refused.load(), 2 * clients_per_server * debits_each - 500);
    EXPECT_EQ(other.load(), 0);
    EXPECT_EQ(ApiClient(first.port()).get("/v1/inventory", token).body["currencies"]["GO"], 0);
}

TEST(ProcessCommandLine, HelpDescribesTheSettings) {
    const auto help = ServerProcess::run_to_exit({"--help"});
    EXPECT_EQ(help.exit_code, 0);
    for (const char* option : {"--listen", "--db", "--config", "--facebook-app-secret"}) {
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    }
}

TEST(ProcessCommandLine, BadSettingsStopItWithAReason) {
    TestDatabase database(sqlite_store);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--listen", "nowhere", "--db", database.url()},
          std::vector<std::string>{"--db", "mysql://x/y"}}) {
        const auto run = ServerProcess::run_to_exit(arguments);
        EXPECT_NE(run.exit_code, 0) << arguments.back();
        EXPECT_NE(run.output.find("cannot start"), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace server::testing
