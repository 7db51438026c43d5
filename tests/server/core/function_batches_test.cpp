#include "server/core/server_functions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <semaphore>
#include <thread>

#include <nlohmann/json.hpp>

#include "rules/rewards.h"
#include "server/core/statistics.h"
#include "support/database_fixture.h"
#include "support/test_server.h"

namespace server::testing {
namespace {

using nlohmann::json;

// What a run of a batch answered: its status and body, or "failed: " and what it threw.
struct Outcome {
    int status = 0;
    std::string body;
};

// Server-function runs of player "P" that queue behind a batch held open by the database (the
// player's row locked, or SQLite's writer busy), and so run together in the next batch.
class FunctionBatchesTest : public DatabaseFixture {
  protected:
    void SetUp() override {
        DatabaseFixture::SetUp();
        if (!db) return;
        with_write(*db, [](Transaction& tx) {
            tx.execute("INSERT INTO players (id, created_at) VALUES ('P', 1)");
            set_statistic(tx, "P", "HighestDifficulty", 5);
        });
        EarningLimits earning;
        earning.enabled = false;
        functions = std::make_unique<ServerFunctions>(
            *db, std::vector<std::string>{"CC", "MO", "EN", "SC", "GO"}, std::chrono::hours(1),
            PlayerLimits{}, earning);
    }

    void TearDown() override {
        release.release();
        for (auto& thread : threads)
            thread.join();
    }

    void hold_the_database() {
        threads.emplace_back([this] {
            with_write(*db, [this](Transaction& tx) {
                tx.query("SELECT id FROM players WHERE id = 'P' FOR UPDATE");
                held.release();
                release.acquire();
            });
        });
        held.acquire();
    }

    // A run of P, answered once it has committed.
    FunctionAnswer run_and_wait(const std::string& name, const json& params) {
        FunctionAnswer answer;
        wait_for_write([&](WriteDone done) {
            functions->start("P", name, params, std::nullopt,
                             [&answer, done](FunctionAnswer given, std::exception_ptr failure) {
                                 answer = std::move(given);
                                 done(failure);
                             });
        });
        return answer;
    }

    // Each run starts once the one before has arrived; the first two may swap, as either may
    // lead.
    void queue(const std::vector<std::pair<std::string, json>>& runs) {
        outcomes.resize(runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            threads.emplace_back([this, i, run = runs[i]] {
                try {
                    const FunctionAnswer answer = run_and_wait(run.first, run.second);
                    outcomes[i] = Outcome{answer.status, answer.body};
                } catch (const std::exception& failure) {
                    outcomes[i] = Outcome{0, std::string("failed: ") + failure.what()};
                }
            });
            const std::size_t arrived = i;  // besides the first
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (functions->waiting("P") < arrived && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            ASSERT_EQ(functions->waiting("P"), arrived);
        }
    }

    void finish() {
        release.release();
        for (auto& thread : threads)
            thread.join();
        threads.clear();
    }

    std::vector<int> statuses() const {
        std::vector<int> result;
        for (const auto& outcome : outcomes)
            result.push_back(outcome.status);
        return result;
    }

    void seed(const std::string& code, std::int64_t amount) {
        with_write(*db, [&](Transaction& tx) {
            tx.execute("INSERT INTO balances (player_id, code, amount) VALUES ('P', $1, $2)",
                       {code, amount});
        });
    }

    std::int64_t balance(const std::string& code) {
        return with_read(*db, [&](Transaction& tx) {
            auto rows =
                tx.query("SELECT amount FROM balances WHERE player_id = 'P' AND code = $1", {code});
            return rows.empty() ? std::int64_t{-1} : rows[0].integer(0);
        });
    }

    std::unique_ptr<ServerFunctions> functions;
    std::binary_semaphore held{0};
    std::binary_semaphore release{0};
    std::vector<std::thread> threads;
    std::vector<Outcome> outcomes;
};

json gold(std::int64_t amount) {
    return {{"money", "GO"}, {"amount", amount}};
}

// A batch reads the highest difficulty once; a raise earlier in the batch is what the runs
// after it are checked against, and a refused run in the batch changes nothing for them.
TEST_P(FunctionBatchesTest, RunsOfOneBatchAreCheckedAgainstTheRaisesBeforeThem) {
    const std::int32_t before = rules::largestMoneyPayout(5);
    const std::int32_t after = rules::largestMoneyPayout(6);
    ASSERT_GT(after, before);
    hold_the_database();
    queue({{"AddMoney", {{"amount", after}}},
           {"AddMoney", {{"amount", after}}},
           {"UpdateHighestDifficulty", {{"HighestDifficulty", 6}}},
           {"AddMoney", {{"amount", after}}},
           {"AddMoney", {{"amount", before}}}});
    finish();
    EXPECT_EQ(statuses(), (std::vector<int>{409, 409, 200, 200, 200})) << outcomes[0].body;
    EXPECT_EQ(balance("MO"), after + before);
    EXPECT_EQ(
        with_read(*db,
                  [](Transaction& tx) { return statistic_value(tx, "P", "HighestDifficulty"); }),
        6);
}

// Each run's balance check sees the runs of its batch before it: a credit or debit refused
// after others in the same batch leaves theirs, and the runs after it see the balance without it.
TEST_P(FunctionBatchesTest, BalanceChecksSeeTheEarlierRunsOfTheBatch) {
    constexpr std::int64_t top = 2147483647;
    struct Case {
        std::string name;
        std::int64_t seeded;
        std::vector<std::pair<std::string, json>> runs;
        std::vector<int> statuses;
        std::int64_t kept;
        std::string refusal;  // in the body of the first refused run
    };
    const std::vector<Case> cases = {
        {"credit past the top after two credits",
         top - 25,
         {{"AddCurrency", gold(10)},
          {"AddCurrency", gold(10)},
          {"AddCurrency", gold(10)},
          {"AddCurrency", gold(5)}},
         {200, 200, 409, 200},
         top,
         "would take the balance of 2147483642 past 2147483647"},
        {"debit past zero after two debits",
         30,
         {{"SubCurrency", gold(10)},
          {"SubCurrency", gold(10)},
          {"SubCurrency", gold(20)},
          {"SubCurrency", gold(10)}},
         {200, 200, 409, 200},
         0,
         "the balance is 10"},
        {"debit of what a credit of the batch brought",
         0,
         {{"SubCurrency", gold(5)},
          {"SubCurrency", gold(5)},
          {"AddCurrency", gold(5)},
          {"SubCurrency", gold(5)}},
         {409, 409, 200, 200},
         0,
         "the balance is 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        with_write(*db, [](Transaction& tx) { tx.execute("DELETE FROM balances"); });
        seed("GO", c.seeded);
        hold_the_database();
        queue(c.runs);
        finish();
        // The first two may swap: each case's first two runs are alike, and so answer alike.
        EXPECT_EQ(statuses(), c.statuses);
        EXPECT_EQ(balance("GO"), c.kept);
        for (const auto& outcome : outcomes) {
            if (outcome.status == 409) {
                EXPECT_NE(outcome.body.find(c.refusal), std::string::npos) << outcome.body;
                break;
            }
        }
    }
}

// A batch whose end fails keeps none of its balances, in the store or in what the next batch
// starts from, and every run of it fails.
TEST_P(FunctionBatchesTest, AFailedBatchLeavesNoBalanceChange) {
    seed("GO", 100);
    const bool postgresql = db->dialect() == Dialect::postgresql;
    with_write(*db, [&](Transaction& tx) {
        tx.execute_script(postgresql
                              ? "CREATE FUNCTION refuse_rows() RETURNS trigger LANGUAGE plpgsql "
                                "AS $$ BEGIN RAISE EXCEPTION 'event log refused'; END $$; "
                                "CREATE TRIGGER refuse_log BEFORE INSERT ON event_log "
                                "FOR EACH STATEMENT EXECUTE FUNCTION refuse_rows()"
                              : "CREATE TRIGGER refuse_log BEFORE INSERT ON event_log "
                                "BEGIN SELECT RAISE(ABORT, 'event log refused'); END");
    });
    hold_the_database();
    queue({{"AddCurrency", gold(10)}, {"SubCurrency", gold(30)}, {"AddCurrency", gold(7)}});
    finish();
    for (const auto& outcome : outcomes) {
        EXPECT_EQ(outcome.status, 0);
        EXPECT_NE(outcome.body.find("event log refused"), std::string::npos) << outcome.body;
    }
    EXPECT_EQ(balance("GO"), 100);
    with_write(*db, [&](Transaction& tx) {
        tx.execute_script(postgresql ? "DROP TRIGGER refuse_log ON event_log"
                                     : "DROP TRIGGER refuse_log");
    });
    const auto answer = run_and_wait("SubCurrency", gold(100));
    EXPECT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(balance("GO"), 0);
}

PRISMFALL_ON_EVERY_STORE(FunctionBatchesTest);

}  // namespace
}  // namespace server::testing
