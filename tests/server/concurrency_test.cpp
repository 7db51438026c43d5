/*
 * Sends requests from many threads at once for a single player and checks that the stored balance
 * comes out as if they had run one after another. The threads only count or store their answers;
 * the assertions follow after every thread has been joined. Credits, debits that run out of funds
 * and retries under one idempotency key are covered in turn.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/seed.h"
#include "support/test_server.h"

namespace server::testing {
namespace {

class ConcurrencyTest : public StoreTest {
  protected:
    // Several I/O threads and a pool of connections give requests the chance to overlap inside the
    // server; handled strictly one by one, they could not show a lost update.
    void adjust(Settings& settings) override {
        settings.io_threads = 4;
        settings.database_options.pool_size = 8;
    }
};

TEST_P(ConcurrencyTest, SixtyFourClientsCreditingOnePlayerLoseNoUpdate) {
    const std::string token = server->device_session("hot-wallet");
    constexpr int clients = 64;
    constexpr int credits_each = 200;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&] {
            // Each thread makes its own client, so that no client is shared between threads.
            ApiClient client = server->client();
            for (int i = 0; i < credits_each; ++i) {
                if (client.call(token, "AddMoney", {{"amount", 1}}).status != 200) ++failures;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    // 64 times 200 credits of 1 make 12800. Two credits that both read the same old balance would
    // leave the total short.
    EXPECT_EQ(server->client().get("/v1/inventory", token).body["currencies"]["MO"],
              clients * credits_each);
}

TEST_P(ConcurrencyTest, ConcurrentDebitsStopAtZeroAndRefuseTheRest) {
    const std::string token = server->device_session("drained");
    // 1280 debits of 1 meet a balance of 1000, so exactly 280 must be refused, whichever threads
    // they come from.
    seed_profile(server->database_url(), server->player_of(token), {{"CC", 1000}});
    constexpr int clients = 64;
    constexpr int debits_each = 20;
    std::atomic<int> accepted{0}, refused{0}, other{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&] {
            ApiClient client = server->client();
            for (int i = 0; i < debits_each; ++i) {
                auto answer = client.call(token, "ConsumeCyberCoins", {{"amount", 1}});
                if (answer.status == 200) {
                    ++accepted;
                } else if (answer.code() == "insufficient_funds") {
                    ++refused;
                } else {
                    // Any answer that is neither a success nor a lack of funds, such as a failed
                    // transaction, lands here, so it cannot pass for a proper refusal.
                    ++other;
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(accepted.load(), 1000);
    EXPECT_EQ(refused.load(), clients * debits_each - 1000);
    EXPECT_EQ(other.load(), 0);
    EXPECT_EQ(server->client().get("/v1/inventory", token).body["currencies"]["CC"], 0);
}

TEST_P(ConcurrencyTest, RetriesSentAtOnceWithOneIdempotencyKeyApplyOnce) {
    const std::string token = server->device_session("eager-retrier");
    constexpr int clients = 16;
    std::vector<ApiResult> answers(clients);
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            // The vector already has its full size and each thread writes only its own slot, so no
            // lock is needed. The index is captured by value because the loop moves on.
            answers[static_cast<std::size_t>(c)] = server->client().call(
                token, "AddMoney", {{"amount", 7}}, {{"Idempotency-Key", "reward-42"}});
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (const auto& answer : answers) {
        EXPECT_EQ(answer.status, 200) << answer.body;
        // A retry gets the same body as the request that did the work, and not an error or a newer
        // balance.
        EXPECT_EQ(answer.body, answers[0].body);
    }
    // One credit of 7; if all 16 requests had counted, it would be 112.
    EXPECT_EQ(server->client().get("/v1/inventory", token).body["currencies"]["MO"], 7);
}

PRISMFALL_ON_EVERY_STORE(ConcurrencyTest);

}  // namespace
}  // namespace server::testing
