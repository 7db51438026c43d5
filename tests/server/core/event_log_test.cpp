/*
 * Checks how the event log writes batches of rows for a player and trims that player's older ones,
 * directly against a database and without a server. A batch goes through begin, add, write and end
 * on the log, and the tests then read the table back with plain queries. Run numbers continue from
 * batch to batch for each player, while the limit on kept rows is given when the log is made.
 */
#include "server/core/event_log.h"

#include <gtest/gtest.h>

#include "support/database_fixture.h"
#include "support/test_server.h"

namespace server::testing {
namespace {

class EventLogTest : public DatabaseFixture {
  protected:
    void SetUp() override {
        DatabaseFixture::SetUp();
        // The base SetUp can end without a database, and there is then nothing to seed.
        if (!db) return;
        with_write(*db, [](Transaction& tx) {
            tx.execute("INSERT INTO players (id, created_at) VALUES ('P', 1), ('Q', 1)");
        });
    }

    // One batch: the rows added, written in one transaction.
    void batch(EventLog& log, const std::vector<std::string>& outcomes,
               const std::string& player = "P") {
        // The order matters: begin drops what an earlier attempt left, add only collects rows,
        // write puts them into the open transaction, and end comes once with_write has returned.
        log.begin(player);
        for (const auto& outcome : outcomes)
            log.add(player, "AddMoney", R"({"amount":1})", outcome);
        with_write(*db, [&](Transaction& tx) { log.write(tx, player); });
        log.end(player);
    }

    // The player's rows as "run: outcome", in run order.
    std::vector<std::string> runs(const std::string& player) {
        std::vector<std::string> found;
        with_read(*db, [&](Transaction& tx) {
            for (const auto& row :
                 tx.query("SELECT run, outcome FROM event_log WHERE player_id = $1 ORDER BY run",
                          {player})) {
                found.push_back(std::to_string(row.integer(0)) + ": " + row.text(1));
            }
        });
        return found;
    }

    // Reads only P's outcomes, in seq order, and checks on the way that the other columns came
    // through unchanged and that a time was set.
    std::vector<std::string> outcomes() {
        std::vector<std::string> found;
        with_read(*db, [&](Transaction& tx) {
            for (const auto& row :
                 tx.query("SELECT function_name, parameters, outcome, created_at FROM event_log "
                          "WHERE player_id = 'P' ORDER BY seq")) {
                EXPECT_EQ(row.text(0), "AddMoney");
                EXPECT_EQ(row.text(1), R"({"amount":1})");
                EXPECT_GT(row.integer(3), 0);
                found.push_back(row.text(2));
            }
        });
        return found;
    }
};

TEST_P(EventLogTest, ABatchWritesItsRowsInRunOrderAndKeepsTheNewest) {
    EventLog log(db->dialect(), 4);
    // The middle outcome holds both kinds of quotes, which must reach the table and come back
    // unaltered.
    batch(log, {"ok", "insufficient_funds: \"CC\" 'quoted'", "ok"});
    EXPECT_EQ(outcomes(),
              (std::vector<std::string>{"ok", "insufficient_funds: \"CC\" 'quoted'", "ok"}));
    // Six rows against a limit of four: the first two go, which leaves the last row of the first
    // batch and the three new ones.
    batch(log, {"fourth", "fifth", "sixth"});
    EXPECT_EQ(outcomes(), (std::vector<std::string>{"ok", "fourth", "fifth", "sixth"}));
}

// Batches of two players, of every size around the rows kept: each player keeps exactly its
// newest three, numbered on from its own last run.
TEST_P(EventLogTest, EachPlayerKeepsExactlyItsNewestRowsAcrossBatches) {
    EventLog log(db->dialect(), 3);
    batch(log, {"a", "b"});
    batch(log, {"x"}, "Q");
    EXPECT_EQ(runs("P"), (std::vector<std::string>{"1: a", "2: b"}));
    batch(log, {"c", "d", "e"});
    // Four rows at once exceed the limit of three. Q's x had run 1, so these are runs 2 to 5, and
    // both x and y are gone afterwards.
    batch(log, {"y", "z", "w", "v"}, "Q");
    EXPECT_EQ(runs("P"), (std::vector<std::string>{"3: c", "4: d", "5: e"}));
    EXPECT_EQ(runs("Q"), (std::vector<std::string>{"3: z", "4: w", "5: v"}));
    // P gets run 6 and loses run 3. The empty batch after it must neither use up a number nor trim
    // anything, and Q's rows stay as they were.
    batch(log, {"f"});
    batch(log, {});
    EXPECT_EQ(runs("P"), (std::vector<std::string>{"4: d", "5: e", "6: f"}));
    EXPECT_EQ(runs("Q"), (std::vector<std::string>{"3: z", "4: w", "5: v"}));
}

TEST_P(EventLogTest, AnAttemptBegunAgainForgetsTheRowsOfTheOneBefore) {
    EventLog log(db->dialect(), 10);
    // Stands for an attempt that never reached write or end. The begin inside batch has to discard
    // its row, or "undone" would be stored along with "kept".
    log.begin("P");
    log.add("P", "AddMoney", R"({"amount":1})", "undone");
    batch(log, {"kept"});
    EXPECT_EQ(outcomes(), (std::vector<std::string>{"kept"}));
}

PRISMFALL_ON_EVERY_STORE(EventLogTest);

}  // namespace
}  // namespace server::testing
