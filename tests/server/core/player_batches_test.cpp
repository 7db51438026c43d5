#include "server/core/player_batches.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <semaphore>
#include <stdexcept>
#include <thread>

#include "support/database_fixture.h"
#include "support/test_server.h"

namespace server::testing {
namespace {

// What one queued change does.
enum class Outcome {
    accept,          // writes its row
    refuse,          // writes its row, then throws; its refusal is recorded in the same batch
    fail,            // writes its row, then throws, and its undoing fails too
    break_at_commit  // writes a row whose deferred foreign key fails when the batch commits
};

struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Changes of player "P" that each write a row telling how many rows of P it saw: the order in
// which they ran and what each of them saw. While the gate is shut, the batch in progress is
// held open, so that the changes sent meanwhile queue up behind it in the order they were sent.
class PlayerBatchesTest : public DatabaseFixture {
  protected:
    void SetUp() override {
        DatabaseFixture::SetUp();
        if (!db) return;
        with_write(*db, [](Transaction& tx) {
            tx.execute_script(
                "CREATE TABLE parents (id BIGINT PRIMARY KEY);"
                "CREATE TABLE changes (player TEXT NOT NULL, label TEXT NOT NULL, "
                "seen BIGINT NOT NULL, parent BIGINT REFERENCES parents (id) "
                "DEFERRABLE INITIALLY DEFERRED);"
                "CREATE TABLE closed (player TEXT NOT NULL)");
        });
        // The steps send their statements without waiting, as the server's do: they go out
        // with the batch's first query and with its commit.
        batches = std::make_unique<PlayerBatches>(
            *db,
            PlayerBatches::Steps{[this](Transaction& tx, const std::string& player) {
                                     ++batches_opened;
                                     tx.send("SELECT id FROM parents WHERE id = $1 FOR UPDATE",
                                             {static_cast<std::int64_t>(player.size())});
                                 },
                                 [](Transaction& tx, const std::string& player) {
                                     tx.send("INSERT INTO closed (player) VALUES ($1)", {player});
                                 },
                                 [](const std::string&) {}},
            16);
    }

    std::int64_t batches_closed() {
        return with_read(*db, [](Transaction& tx) {
            return tx.query("SELECT COUNT(*) FROM closed")[0].integer(0);
        });
    }

    void TearDown() override {
        for (auto& thread : threads)
            thread.join();
    }

    static void write_row(Transaction& tx, const std::string& label, bool orphan = false) {
        tx.execute(
            "INSERT INTO changes (player, label, seen, parent) VALUES ('P', $1, (SELECT "
            "COUNT(*) FROM changes WHERE player = 'P'), $2)",
            {label, orphan ? SqlValue(std::int64_t{404}) : SqlValue()});
    }

    // The change's verdict goes to `verdict`: "ok", or "refused" once its refusal is recorded.
    static PlayerChange change(const std::string& label, Outcome outcome, std::string& verdict) {
        PlayerChange change;
        change.apply = [label, outcome, &verdict](Transaction& tx) {
            write_row(tx, label, outcome == Outcome::break_at_commit);
            if (outcome == Outcome::refuse || outcome == Outcome::fail) {
                throw Refused(label + " refused");
            }
            verdict = "ok";
        };
        change.undone = [label, outcome, &verdict](Transaction& tx, std::exception_ptr failure) {
            write_row(tx, label + " (refusal recorded)");
            if (outcome == Outcome::fail) std::rethrow_exception(failure);
            verdict = "refused";
        };
        return change;
    }

    // Opens a batch of P and holds it open until open_gate().
    void hold_a_batch_open() {
        threads.emplace_back([this] {
            PlayerChange gate;
            gate.apply = [this](Transaction& tx) {
                write_row(tx, "gate");
                in_gate.release();
                gate_open.acquire();
            };
            gate.undone = [](Transaction&, std::exception_ptr failure) {
                std::rethrow_exception(failure);
            };
            batches->run("P", gate);
        });
        in_gate.acquire();
    }

    // Sends the changes one after another, each once the one before waits in P's queue.
    void queue(const std::vector<std::pair<std::string, Outcome>>& changes) {
        results.resize(changes.size());
        for (std::size_t i = 0; i < changes.size(); ++i) {
            threads.emplace_back([this, i, sent = changes[i]] {
                try {
                    batches->run("P", change(sent.first, sent.second, results[i]));
                } catch (const Refused& refusal) {
                    results[i] = refusal.what();
                } catch (const DatabaseError&) {
                    results[i] = "database error";
                }
            });
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (batches->waiting("P") < i + 1 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            ASSERT_EQ(batches->waiting("P"), i + 1);
        }
    }

    void open_gate_and_finish() {
        gate_open.release();
        for (auto& thread : threads)
            thread.join();
        threads.clear();
    }

    // label -> rows of P it saw, in the order written.
    std::vector<std::pair<std::string, std::int64_t>> rows() {
        std::vector<std::pair<std::string, std::int64_t>> found;
        with_read(*db, [&](Transaction& tx) {
            for (const auto& row :
                 tx.query("SELECT label, seen FROM changes WHERE player = 'P' ORDER BY seen"))
                found.emplace_back(row.text(0), row.integer(1));
        });
        return found;
    }

    std::unique_ptr<PlayerBatches> batches;
    std::atomic<int> batches_opened{0};
    std::binary_semaphore in_gate{0};
    std::binary_semaphore gate_open{0};
    std::vector<std::thread> threads;
    std::vector<std::string> results;
};

TEST_P(PlayerBatchesTest, ChangesThatQueuedRunInOneBatchInTheOrderSent) {
    hold_a_batch_open();
    queue({{"a", Outcome::accept}, {"b", Outcome::accept}, {"c", Outcome::accept}});
    open_gate_and_finish();
    EXPECT_EQ(results, (std::vector<std::string>{"ok", "ok", "ok"}));
    using Rows = std::vector<std::pair<std::string, std::int64_t>>;
    EXPECT_EQ(rows(), (Rows{{"gate", 0}, {"a", 1}, {"b", 2}, {"c", 3}}));
    EXPECT_EQ(batches_opened.load(), 2);
    EXPECT_EQ(batches_closed(), 2);
}

TEST_P(PlayerBatchesTest, ARefusalUndoesOnlyItsOwnChangeAndLaterChangesSeeTheRest) {
    hold_a_batch_open();
    queue({{"a", Outcome::accept},
           {"b", Outcome::refuse},
           {"c", Outcome::accept},
           {"d", Outcome::fail},
           {"e", Outcome::accept}});
    open_gate_and_finish();
    EXPECT_EQ(results, (std::vector<std::string>{"ok", "refused", "ok", "d refused", "ok"}));
    // b's own row is gone and its refusal recorded where it ran; d left nothing at all.
    using Rows = std::vector<std::pair<std::string, std::int64_t>>;
    EXPECT_EQ(rows(),
              (Rows{{"gate", 0}, {"a", 1}, {"b (refusal recorded)", 2}, {"c", 3}, {"e", 4}}));
    EXPECT_EQ(batches_closed(), 2);
}

TEST_P(PlayerBatchesTest, AFailedCommitFailsEveryChangeOfTheBatchAndKeepsNone) {
    hold_a_batch_open();
    queue({{"a", Outcome::accept}, {"b", Outcome::break_at_commit}, {"c", Outcome::refuse}});
    open_gate_and_finish();
    EXPECT_EQ(results, (std::vector<std::string>(3, "database error")));
    using Rows = std::vector<std::pair<std::string, std::int64_t>>;
    EXPECT_EQ(rows(), (Rows{{"gate", 0}}));
    EXPECT_EQ(batches_closed(), 1);
    // The player's next change runs on its own, unharmed.
    std::string verdict;
    batches->run("P", change("after", Outcome::accept, verdict));
    EXPECT_EQ(verdict, "ok");
    EXPECT_EQ(rows(), (Rows{{"gate", 0}, {"after", 1}}));
}

PRISMFALL_ON_EVERY_STORE(PlayerBatchesTest);

}  // namespace
}  // namespace server::testing
