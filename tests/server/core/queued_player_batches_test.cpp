#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <semaphore>
#include <stdexcept>

#include "server/core/player_batches.h"
#include "support/held_write_lock.h"
#include "support/test_database.h"

namespace server::testing {
namespace {

// What one queued change does.
enum class Outcome {
    accept,          // writes its row
    refuse,          // writes its row, then throws; its refusal is recorded where it ran
    fail,            // writes its row, then throws, and its undoing fails too
    break_at_commit  // writes a row whose deferred foreign key fails when its group commits
};

struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Sent {
    std::string player;
    std::string label;
    Outcome outcome = Outcome::accept;
};

// Rows of one player in the order written: label and how many rows of the player it saw.
using Rows = std::vector<std::pair<std::string, std::int64_t>>;

// Changes of several players queued on SQLite's writer, each writing a row that tells how many
// rows of its player it saw. While the writer is held, all that is queued meanwhile waits: the
// first change of each player for the writer's next group, the later ones in their player's
// queue.
class QueuedPlayerBatchesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The change of index i writes its verdict while later ones are queued: no reallocation.
        verdicts.reserve(16);
        database = std::make_unique<TestDatabase>(sqlite_store);
        db = open_database(database->url(), DatabaseOptions{});
        with_write(*db, [](Transaction& tx) {
            tx.execute_script(
                "CREATE TABLE parents (id BIGINT PRIMARY KEY);"
                "CREATE TABLE changes (player TEXT NOT NULL, label TEXT NOT NULL, "
                "seen BIGINT NOT NULL, parent BIGINT REFERENCES parents (id) "
                "DEFERRABLE INITIALLY DEFERRED)");
        });
        batches = std::make_unique<PlayerBatches>(
            *db,
            PlayerBatches::Steps{[](Transaction&, const std::string&) {},
                                 [](Transaction&, const std::string&) {},
                                 [](const std::string&) {}},
            16);
    }

    static void write_row(Transaction& tx, const std::string& player, const std::string& label,
                          bool orphan = false) {
        tx.execute(
            "INSERT INTO changes (player, label, seen, parent) VALUES ($1, $2, (SELECT "
            "COUNT(*) FROM changes WHERE player = $1), $3)",
            {player, label, orphan ? SqlValue(std::int64_t{404}) : SqlValue()});
    }

    // Holds the writer busy until open_gate().
    void hold_the_writer() {
        db->queue_write(
            [this](Transaction&) {
                in_gate.release();
                gate_open.acquire();
            },
            [](std::exception_ptr) {});
        in_gate.acquire();
    }

    // Queues the change; its verdict ("ok", "refused" once its refusal is recorded, what it
    // threw, or "database error") is kept in `verdicts`, and the order of the call-backs in
    // `told`.
    void queue(const Sent& sent) {
        const std::size_t index = verdicts.size();
        verdicts.emplace_back();
        PlayerChange& change = changes.emplace_back();
        change.apply = [this, sent, index](Transaction& tx) {
            write_row(tx, sent.player, sent.label, sent.outcome == Outcome::break_at_commit);
            if (sent.outcome == Outcome::refuse || sent.outcome == Outcome::fail) {
                throw Refused(sent.label + " refused");
            }
            verdicts[index] = "ok";
        };
        change.undone = [this, sent, index](Transaction& tx, std::exception_ptr failure) {
            write_row(tx, sent.player, sent.label + " (refusal recorded)");
            if (sent.outcome == Outcome::fail) std::rethrow_exception(failure);
            verdicts[index] = "refused";
        };
        batches->queue(sent.player, change, [this, index](std::exception_ptr failure) {
            std::lock_guard lock(mutex);
            if (failure) {
                try {
                    std::rethrow_exception(failure);
                } catch (const Refused& refusal) {
                    verdicts[index] = refusal.what();
                } catch (const DatabaseError&) {
                    verdicts[index] = "database error";
                }
            }
            told.push_back(index);
            told_changed.notify_all();
        });
    }

    void wait_until_all_told() {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(told_changed.wait_for(lock, std::chrono::seconds(30),
                                          [&] { return told.size() == verdicts.size(); }));
    }

    static Rows rows(Database& store, const std::string& player) {
        Rows found;
        with_read(store, [&](Transaction& tx) {
            for (const auto& row : tx.query(
                     "SELECT label, seen FROM changes WHERE player = $1 ORDER BY seen", {player}))
                found.emplace_back(row.text(0), row.integer(1));
        });
        return found;
    }

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<Database> db;
    std::unique_ptr<PlayerBatches> batches;
    std::binary_semaphore in_gate{0};
    std::binary_semaphore gate_open{0};
    std::deque<PlayerChange> changes;
    std::mutex mutex;
    std::condition_variable told_changed;
    std::vector<std::string> verdicts;
    std::vector<std::size_t> told;
};

TEST_F(QueuedPlayerBatchesTest, EachPlayersChangesRunInOrderAndAGroupCommitsOrFailsAsOne) {
    struct Case {
        const char* name;
        std::vector<Sent> sent;
        std::vector<std::string> verdicts;
        std::map<std::string, Rows> rows;
    };
    const std::vector<Case> cases = {
        {"in arrival order, each seeing the player's changes before it",
         {{"P", "a"}, {"Q", "x"}, {"P", "b"}, {"P", "c"}, {"Q", "y"}},
         {"ok", "ok", "ok", "ok", "ok"},
         {{"P", {{"a", 0}, {"b", 1}, {"c", 2}}}, {"Q", {{"x", 0}, {"y", 1}}}}},
        // Q's refusal is undone in the group that also commits P's a; P's b fails alone in
        // its batch with c, and c sees a but nothing of b.
        {"refusals undo only their own change",
         {{"P", "a"},
          {"Q", "x", Outcome::refuse},
          {"P", "b", Outcome::fail},
          {"Q", "y"},
          {"P", "c"}},
         {"ok", "refused", "b refused", "ok", "ok"},
         {{"P", {{"a", 0}, {"c", 1}}}, {"Q", {{"x (refusal recorded)", 0}, {"y", 1}}}}},
        // P's a and Q's x are in one group, whose commit fails: neither is reported done. P's b
        // waited for its batch, which ran in the next group, and saw nothing of a.
        {"a failed commit fails every change of its group",
         {{"P", "a"}, {"Q", "x", Outcome::break_at_commit}, {"P", "b"}},
         {"database error", "database error", "ok"},
         {{"P", {{"b", 0}}}, {"Q", {}}}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        with_write(*db, [](Transaction& tx) { tx.execute("DELETE FROM changes"); });
        verdicts.clear();
        told.clear();
        hold_the_writer();
        for (const Sent& sent : each.sent)
            queue(sent);
        // Each player's first change waits for the writer, its later ones in its queue.
        EXPECT_EQ(batches->waiting("P") + batches->waiting("Q"), each.sent.size() - 2);
        gate_open.release();
        wait_until_all_told();
        EXPECT_EQ(verdicts, each.verdicts);
        for (const auto& [player, expected] : each.rows)
            EXPECT_EQ(rows(*db, player), expected) << player;
        // A player's changes are told of their outcome in the order they were sent.
        std::map<std::string, std::vector<std::size_t>> told_per_player;
        for (std::size_t index : told)
            told_per_player[each.sent[index].player].push_back(index);
        for (const auto& [player, order] : told_per_player)
            EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << player;
    }
}

TEST_F(QueuedPlayerBatchesTest, ClosingTheStoreFinishesTheQueuedChangesAndTellsEach) {
    // Another connection holds the database file, so the writer's next group waits for it.
    auto holder = open_database(database->url(), DatabaseOptions{});
    HeldWriteLock held(*holder);
    for (const Sent& sent :
         std::vector<Sent>{{"P", "a"}, {"P", "b"}, {"Q", "x"}, {"P", "c", Outcome::refuse}})
        queue(sent);
    // P's later changes are queued on the writer only once a has committed, while it stops.
    auto closed = std::async(std::launch::async, [&] { db.reset(); });
    EXPECT_EQ(closed.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    held.release();
    closed.get();
    wait_until_all_told();
    EXPECT_EQ(verdicts, (std::vector<std::string>{"ok", "ok", "ok", "refused"}));
    EXPECT_EQ(rows(*holder, "P"), (Rows{{"a", 0}, {"b", 1}, {"c (refusal recorded)", 2}}));
    EXPECT_EQ(rows(*holder, "Q"), (Rows{{"x", 0}}));
}

}  // namespace
}  // namespace server::testing
