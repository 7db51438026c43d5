/*
 * Runs a PostgresReadPipeline against a real PostgreSQL database and compares it with the ordinary
 * blocking path of `db`, then checks a lost connection, a stalled read and many reads at once. The
 * test thread drives the event loop itself, so answers arrive while a test is inside run_until.
 * send() starts a read and returns a slot that the callback fills later; read() does the same and
 * turns the loop until the slot is full. `db` also serves to seed rows and to watch or end the
 * backend behind the pipeline.
 */
#include "server/store/postgres/postgres_read_pipeline.h"

#include <gtest/gtest.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <optional>

#include "support/test_database.h"

namespace server::testing {
namespace {

using namespace std::chrono_literals;
namespace net = boost::asio;

// What a read answered: its rows as text (columns listed by the case), or its failure.
struct Answer {
    std::vector<std::string> rows;
    std::optional<std::string> failure;
    bool connection_lost = false;
};

// Tries each column as an integer first and falls back to text, so the result records the type as
// well as the value: the row ('b', 2) becomes "text b|int 2|". Two paths that return the same
// characters under different types therefore compare unequal.
std::string describe(const Row& row, int columns) {
    std::string text;
    for (int c = 0; c < columns; ++c) {
        if (row.is_null(c)) {
            text += "null|";
        } else {
            try {
                text += "int " + std::to_string(row.integer(c)) + "|";
            } catch (const DatabaseError&) {
                text += "text " + row.text(c) + "|";
            }
        }
    }
    return text;
}

// A pipeline on its own event loop, run by the test thread.
class PostgresReadPipelineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string reason;
        // GTEST_SKIP returns from SetUp, so the pointers below stay null, and the test body is not
        // run.
        if (TestDatabase::unavailable(postgresql_store, reason)) GTEST_SKIP() << reason;
        database = std::make_unique<TestDatabase>(postgresql_store);
        db = open_database(database->url(), DatabaseOptions{});
        pipeline = std::make_unique<PostgresReadPipeline>(*db, database->url(), loop);
        // Connecting needs the loop to run, so no test may start before the pipeline has reported
        // itself usable.
        ASSERT_TRUE(run_until([&] { return pipeline->usable(); }, 10s)) << "never connected";
    }

    // Runs the loop until `done` holds or `limit` passes; answers whether it held.
    template <typename Condition>
    bool run_until(Condition done, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // The wait is capped at 10 ms so that conditions depending on the clock or on another
            // connection are checked again even when no handler runs.
            loop.run_one_for(10ms);
        }
        return true;
    }

    // Sends the read; the answer is filled in once the loop has run far enough.
    std::shared_ptr<std::optional<Answer>> send(std::string_view sql,
                                                std::initializer_list<SqlValue> params,
                                                int columns) {
        // The callback shares ownership of the slot, so an answer that comes after the test has
        // stopped waiting still writes to live memory. An empty optional means not answered yet,
        // which differs from an Answer with no rows.
        auto answer = std::make_shared<std::optional<Answer>>();
        pipeline->read(sql, params, [answer, columns](Rows rows, std::exception_ptr failure) {
            Answer got;
            try {
                // Rethrown so that the catch clauses can sort the failure by type; a DatabaseError
                // raised while describing the rows is recorded the same way.
                if (failure) std::rethrow_exception(failure);
                for (const auto& row : rows)
                    got.rows.push_back(describe(row, columns));
            } catch (const ReadConnectionLost& lost) {
                got.failure = lost.what();
                got.connection_lost = true;
            } catch (const DatabaseError& error) {
                got.failure = error.what();
            }
            *answer = std::move(got);
        });
        return answer;
    }

    Answer read(std::string_view sql, std::initializer_list<SqlValue> params, int columns) {
        auto answer = send(sql, params, columns);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. After a timeout the caller gets an empty Answer with neither rows nor failure.
        EXPECT_TRUE(run_until([&] { return answer->has_value(); }, 10s)) << "no answer to " << sql;
        return answer->value_or(Answer{});
    }

    // Members are destroyed in reverse order, so the pipeline goes before the database and the
    // loop it was given references to.
    net::io_context loop{1};
    // Keeps the loop from stopping when it has no pending work; a stopped io_context would return
    // from run_one_for at once without running later handlers.
    net::executor_work_guard<net::io_context::executor_type> busy{loop.get_executor()};
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<Database> db;
    std::unique_ptr<PostgresReadPipeline> pipeline;
};

TEST_F(PostgresReadPipelineTest, AnswersAsTheSameStatementOnAPooledConnectionDoes) {
    db->run_write([](Transaction& tx) {
        tx.execute_script(
            "INSERT INTO players (id, created_at) VALUES ('P1', 1);"
            "INSERT INTO statistics (player_id, name, value, reached_at) VALUES "
            "('P1', 'b', 2, 1), ('P1', 'B', -3, 1), ('P1', 'a', 7, 1);");
    });
    struct Case {
        std::string sql;
        std::vector<SqlValue> params;
        int columns;
    };
    // Covers several rows, no rows, mixed types with a null, a value that fails to convert and a
    // statement that fails to prepare. No expected text is written down: the pooled answer is the
    // reference.
    const std::vector<Case> cases = {
        {"SELECT name, value FROM statistics WHERE player_id = $1 ORDER BY name", {"P1"}, 2},
        {"SELECT name, value FROM statistics WHERE player_id = $1 ORDER BY name", {"P2"}, 2},
        {"SELECT $1::text, $2::bigint, NULL::text, true, 3::smallint", {"x", std::int64_t{-5}}, 5},
        {"SELECT $1::int", {"not a number"}, 1},
        {"SELECT no_such_column FROM statistics", {}, 1},
    };
    for (const auto& c : cases) {
        Answer pooled;
        try {
            const auto& p = c.params;
            // Parameters travel as an initializer_list, which cannot be built from a vector of
            // run-time size, hence one branch per count. A case may have at most two parameters.
            const Rows rows = p.empty()       ? db->read_statement(c.sql, {})
                              : p.size() == 1 ? db->read_statement(c.sql, {p[0]})
                                              : db->read_statement(c.sql, {p[0], p[1]});
            for (const auto& row : rows)
                pooled.rows.push_back(describe(row, c.columns));
        } catch (const DatabaseError& error) {
            pooled.failure = error.what();
        }
        // Twice: the first read also prepares its statement.
        for (int time = 0; time < 2; ++time) {
            const auto& p = c.params;
            const Answer piped = p.empty()       ? read(c.sql, {}, c.columns)
                                 : p.size() == 1 ? read(c.sql, {p[0]}, c.columns)
                                                 : read(c.sql, {p[0], p[1]}, c.columns);
            EXPECT_EQ(piped.rows, pooled.rows) << c.sql;
            EXPECT_EQ(piped.failure, pooled.failure) << c.sql;
            EXPECT_FALSE(piped.connection_lost) << c.sql;
        }
    }
    EXPECT_TRUE(pipeline->usable()) << "a failed read leaves the connection as it was";
}

TEST_F(PostgresReadPipelineTest, ReadsUnderWayWhenTheConnectionIsLostFailAndItConnectsAgain) {
    const Answer first = read("SELECT pg_backend_pid()", {}, 1);
    ASSERT_EQ(first.rows.size(), 1u) << first.failure.value_or("");
    // Strips the "int " prefix and the closing bar: "int 4711|" has 9 characters, so substr(4, 4)
    // gives "4711".
    const std::string pid = first.rows[0].substr(4, first.rows[0].size() - 5);

    // One read is running and one is queued behind it, so the loss has to reach both.
    auto stuck = send("SELECT pg_sleep(60)", {}, 1);
    auto behind = send("SELECT 1", {}, 1);
    // Waits until the server itself shows the sleep running on that backend; ending it sooner
    // could strike before the reads were sent.
    ASSERT_TRUE(run_until(
        [&] {
            return !db->read_statement(
                          "SELECT 1 FROM pg_stat_activity WHERE pid = $1::int AND "
                          "query = 'SELECT pg_sleep(60)'",
                          {pid})
                        .empty();
        },
        10s));
    db->read_statement("SELECT pg_terminate_backend($1::int)", {pid});
    ASSERT_TRUE(run_until([&] { return stuck->has_value() && behind->has_value(); }, 10s));
    for (const auto& lost : {stuck, behind}) {
        EXPECT_TRUE(lost->value().connection_lost) << lost->value().failure.value_or("answered");
        EXPECT_TRUE(lost->value().rows.empty());
    }

    EXPECT_FALSE(pipeline->usable()) << "connects again only after a pause";
    ASSERT_TRUE(run_until([&] { return pipeline->usable(); }, 10s)) << "never connected again";
    const Answer again = read("SELECT pg_backend_pid()", {}, 1);
    ASSERT_EQ(again.rows.size(), 1u) << again.failure.value_or("");
    // Each connection has its own backend process, so a different pid shows that the answer came
    // over a new one.
    EXPECT_NE(again.rows[0], first.rows[0]);
}

TEST_F(PostgresReadPipelineTest, IsNotUsableWhileItsOldestReadHasWaitedPastTheLimit) {
    auto slow = send("SELECT pg_sleep(0.5)", {}, 1);
    EXPECT_TRUE(pipeline->usable()) << "a read just sent is no stall";
    // Stops at whichever comes first, the stall or the answer, and the next line tells which it
    // was. This needs a pipeline limit shorter than the half-second sleep.
    ASSERT_TRUE(run_until([&] { return !pipeline->usable() || slow->has_value(); }, 10s));
    EXPECT_FALSE(slow->has_value()) << "answered before the limit passed";
    ASSERT_TRUE(run_until([&] { return slow->has_value(); }, 10s));
    // The streamed message is evaluated only when the expectation fails, so the empty optional is
    // not dereferenced on success.
    EXPECT_FALSE(slow->value().failure) << *slow->value().failure;
    EXPECT_TRUE(pipeline->usable());
}

TEST_F(PostgresReadPipelineTest, ManyReadsUnderWayAreAnsweredInOrderEvenWhenTheirAnswersAreLarge) {
    // Far more answer bytes than libpq reads at a time, so that some wait in the socket.
    std::vector<std::shared_ptr<std::optional<Answer>>> answers;
    for (int i = 0; i < 200; ++i)
        answers.push_back(send("SELECT repeat('x', 2000) || $1", {std::to_string(i)}, 1));
    // Waits for the last answer alone; the loop below then finds any earlier read that was
    // overtaken.
    ASSERT_TRUE(run_until([&] { return answers.back()->has_value(); }, 20s));
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(answers[i]->has_value()) << i;
        ASSERT_EQ(answers[i]->value().rows.size(), 1u) << i;
        // The number appended by each read ties its answer to its place in the sequence, so
        // swapped answers would show.
        EXPECT_EQ(answers[i]->value().rows[0],
                  "text " + std::string(2000, 'x') + std::to_string(i) + "|");
    }
}

}  // namespace
}  // namespace server::testing
