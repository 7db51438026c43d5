#include "server/store/database.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "server/store/migrations.h"
#include "support/database_fixture.h"
#include "support/held_write_lock.h"
#include "support/test_server.h"

namespace server::testing {
namespace {

class DatabaseTest : public DatabaseFixture {
  protected:
    void add_player(const std::string& id) {
        with_write(*db, [&](Transaction& tx) {
            tx.execute("INSERT INTO players (id, created_at) VALUES ($1, $2)",
                       {id, std::int64_t{1}});
        });
    }
};

TEST_P(DatabaseTest, BindsParametersByNumberAndReadsTypedColumns) {
    add_player("P1");
    auto rows = with_read(*db, [](Transaction& tx) {
        return tx.query(
            "SELECT id, created_at, username, $2 FROM players WHERE id = $1 AND created_at = $3",
            {std::string("P1"), std::string("second"), std::int64_t{1}});
    });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text(0), "P1");
    EXPECT_EQ(rows[0].integer(1), 1);
    EXPECT_TRUE(rows[0].is_null(2));
    EXPECT_EQ(rows[0].optional_text(2), std::nullopt);
    EXPECT_EQ(rows[0].text(3), "second");
    EXPECT_THROW(rows[0].integer(0), DatabaseError);
    EXPECT_THROW(rows[0].text(1), DatabaseError);
    EXPECT_THROW(rows[0].text(9), DatabaseError);
}

TEST_P(DatabaseTest, TextWithQuotesIsStoredAsGiven) {
    const std::string sneaky = "Robert'); DROP TABLE players;--";
    add_player(sneaky);
    auto rows = with_read(*db, [&](Transaction& tx) {
        return tx.query("SELECT id FROM players WHERE id = $1", {sneaky});
    });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text(0), sneaky);
}

TEST_P(DatabaseTest, WorkThatThrowsIsUndone) {
    EXPECT_THROW(with_write(*db,
                            [](Transaction& tx) {
                                tx.execute("INSERT INTO players (id, created_at) VALUES ($1, 1)",
                                           {std::string("gone")});
                                throw std::runtime_error("changed my mind");
                            }),
                 std::runtime_error);
    with_write(*db, [](Transaction& tx) {
        tx.execute("INSERT INTO players (id, created_at) VALUES ($1, 1)", {std::string("kept")});
    });
    auto rows = with_read(
        *db, [](Transaction& tx) { return tx.query("SELECT id FROM players ORDER BY id"); });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text(0), "kept");
}

TEST_P(DatabaseTest, QueuedWritesAreToldOfTheirOwnOutcomeOnceCommitted) {
    struct Told {
        std::thread::id thread;
        bool failed = false;
        std::int64_t players_seen = -1;  // by another connection when told
    };
    // Told under the lock and waited for on a condition: the call-back touches nothing of this
    // test once it lets go of the lock (a promise set by it could still be in its set_value when
    // the test returned and destroyed it).
    std::mutex mutex;
    std::condition_variable all_told;
    std::vector<Told> told(3);
    int left = 3;
    auto seen = open_database(database->url(), DatabaseOptions{});
    auto queue = [&](std::size_t index, bool fail) {
        db->queue_write(
            [index, fail](Transaction& tx) {
                tx.execute("INSERT INTO players (id, created_at) VALUES ($1, 1)",
                           {"queued-" + std::to_string(index)});
                if (fail) throw std::runtime_error("changed my mind");
            },
            [&, index](std::exception_ptr failure) {
                const auto players = with_read(*seen,
                                               [](Transaction& tx) {
                                                   return tx.query("SELECT count(*) FROM players");
                                               })[0]
                                         .integer(0);
                std::lock_guard lock(mutex);
                told[index] = {std::this_thread::get_id(), failure != nullptr, players};
                if (--left == 0) all_told.notify_all();
            });
    };
    queue(0, false);
    queue(1, true);
    queue(2, false);
    {
        std::unique_lock lock(mutex);
        all_told.wait(lock, [&] { return left == 0; });
    }
    for (std::size_t i = 0; i < told.size(); ++i) {
        SCOPED_TRACE("write " + std::to_string(i));
        EXPECT_EQ(told[i].failed, i == 1);
        // Told only once the write is visible to everyone, that is, committed.
        if (i != 1) {
            EXPECT_GE(told[i].players_seen, i == 0 ? 1 : 2);
        }
        // A store with a writer of its own calls back there, not on the queueing thread.
        EXPECT_EQ(told[i].thread != std::this_thread::get_id(), db->queues_writes());
    }
    auto rows = with_read(
        *db, [](Transaction& tx) { return tx.query("SELECT id FROM players ORDER BY id"); });
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text(0), "queued-0");
    EXPECT_EQ(rows[1].text(0), "queued-2");
}

TEST_P(DatabaseTest, DuplicateKeysAreReportedAsUniqueViolations) {
    add_player("twice");
    try {
        add_player("twice");
        FAIL() << "the second insert was accepted";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.kind(), DatabaseError::Kind::unique_violation) << error.what();
    }
    // The connection is still usable afterwards.
    add_player("after");
}

TEST_P(DatabaseTest, RowLocksSerialiseReadModifyWriteAcrossThreads) {
    add_player("hot");
    with_write(*db, [](Transaction& tx) {
        tx.execute("INSERT INTO balances (player_id, code, amount) VALUES ('hot', 'MO', 0)");
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 25; ++i) {
                with_write(*db, [](Transaction& tx) {
                    tx.query("SELECT id FROM players WHERE id = 'hot' FOR UPDATE");
                    auto amount = tx.query(
                        "SELECT amount FROM balances WHERE player_id = 'hot' AND code = 'MO'");
                    tx.execute(
                        "UPDATE balances SET amount = $1 WHERE player_id = 'hot' AND code = 'MO'",
                        {amount[0].integer(0) + 1});
                });
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    auto rows = with_read(*db, [](Transaction& tx) {
        return tx.query("SELECT amount FROM balances WHERE player_id = 'hot'");
    });
    EXPECT_EQ(rows[0].integer(0), 200);
}

TEST_P(DatabaseTest, ConcurrentWritersThatGiveUpUndoOnlyTheirOwnWork) {
    constexpr int threads_count = 8;
    constexpr int each = 40;
    std::vector<std::thread> threads;
    for (int t = 0; t < threads_count; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < each; ++i) {
                const std::string id = std::to_string(t) + "-" + std::to_string(i);
                try {
                    with_write(*db, [&](Transaction& tx) {
                        tx.execute("INSERT INTO players (id, created_at) VALUES ($1, 1)", {id});
                        if (i % 2 == 1) throw std::runtime_error("changed my mind");
                    });
                } catch (const std::runtime_error&) {
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    auto rows = with_read(*db, [](Transaction& tx) { return tx.query("SELECT id FROM players"); });
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(threads_count * each / 2));
    for (const auto& row : rows) {
        const int i = std::stoi(row.text(0).substr(row.text(0).find('-') + 1));
        EXPECT_EQ(i % 2, 0) << row.text(0);
    }
}

TEST_P(DatabaseTest, MigrationsApplyOnceAndRefuseANewerDatabase) {
    // Opening again finds everything applied.
    auto again = open_database(database->url(), DatabaseOptions{});
    auto versions = with_read(*again, [](Transaction& tx) {
        return tx.query("SELECT version FROM schema_migrations ORDER BY version");
    });
    const std::vector<MigrationScript> shipped = migration_scripts();
    ASSERT_EQ(versions.size(), shipped.size());
    for (std::size_t i = 0; i < versions.size(); ++i)
        EXPECT_EQ(versions[i].integer(0), static_cast<std::int64_t>(i + 1));

    const std::string next = std::to_string(shipped.size() + 1);
    std::vector<MigrationScript> newer = shipped;
    newer.push_back({std::string(4 - next.size(), '0') + next + "_extra.sql",
                     "CREATE TABLE extra (id BIGINT)"});
    run_migrations(*db, newer);
    run_migrations(*db, newer);
    EXPECT_NO_THROW(
        with_read(*db, [](Transaction& tx) { return tx.query("SELECT id FROM extra"); }));

    try {
        run_migrations(*again, migration_scripts());
        FAIL() << "an older server accepted a newer database";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("schema version " + next), std::string::npos)
            << error.what();
    }
}

// Statements sent without waiting (pipelined on PostgreSQL) take effect in order, before the
// next statement that waits; one that fails undoes the whole transaction, whether the next
// query or the commit reads its failure, and leaves the connections fit for the next work.
TEST_P(DatabaseTest, SentStatementsRunInOrderAndOneThatFailsUndoesTheTransaction) {
    auto created = with_write(*db, [](Transaction& tx) {
        tx.send("INSERT INTO players (id, created_at) VALUES ($1, 1)", {std::string("sent")});
        tx.send("UPDATE players SET created_at = created_at + 1 WHERE id = $1",
                {std::string("sent")});
        return tx.query("SELECT created_at FROM players WHERE id = $1", {std::string("sent")});
    });
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].integer(0), 2);

    const struct {
        const char* failure_read_by;
        bool query_after;
    } cases[] = {{"the next query", true}, {"the commit", false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.failure_read_by);
        try {
            with_write(*db, [&](Transaction& tx) {
                tx.send("INSERT INTO players (id, created_at) VALUES ($1, 1)",
                        {std::string("undone")});
                tx.send("INSERT INTO players (id, created_at) VALUES ($1, 1)",
                        {std::string("sent")});
                // Prepared in the pipeline that fails: it must be prepared again next time.
                tx.send("UPDATE players SET username = $2 WHERE id = $1",
                        {std::string("undone"), std::string("never")});
                if (each.query_after) tx.query("SELECT id FROM players");
            });
            FAIL() << "the duplicate was kept";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.kind(), DatabaseError::Kind::unique_violation) << error.what();
        }
        for (int i = 0; i < 4; ++i) {
            auto found = with_write(*db, [](Transaction& tx) {
                tx.send("UPDATE players SET username = $2 WHERE id = $1",
                        {std::string("sent"), std::string("named")});
                return tx.query("SELECT id, username FROM players ORDER BY id");
            });
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0].text(0), "sent");
            EXPECT_EQ(found[0].text(1), "named");
        }
    }
}

TEST_P(DatabaseTest, AStatementReadAloneSeesEachCommitAndGivesItsConnectionBack) {
    // One reader connection: a statement that kept it, or kept its snapshot, would show here.
    DatabaseOptions options;
    options.pool_size = 1;
    auto single = open_database(database->url(), options);
    const auto count = [&] {
        return single
            ->read_statement("SELECT COUNT(*) FROM players WHERE created_at = $1",
                             {std::int64_t{1}})[0]
            .integer(0);
    };
    EXPECT_EQ(count(), 0);
    add_player("first");
    EXPECT_EQ(count(), 1);
    EXPECT_THROW(single->read_statement("SELECT nothing FROM nowhere", {}), DatabaseError);
    EXPECT_THROW(single->read_statement("SELECT id FROM players WHERE id = $2", {}), DatabaseError);
    add_player("second");
    EXPECT_EQ(count(), 2);
}

TEST_P(DatabaseTest, CountsStatementsAndTheirTime) {
    const auto before = db->statistics();
    add_player("counted");
    const auto after = db->statistics();
    EXPECT_GE(after.statements, before.statements + 2);
    EXPECT_GT(after.nanoseconds, before.nanoseconds);
}

PRISMFALL_ON_EVERY_STORE(DatabaseTest);

TEST(SqliteWriter, ClosingTheStoreFinishesTheQueuedWritesAndTellsEach) {
    TestDatabase database(sqlite_store);
    auto db = open_database(database.url(), DatabaseOptions{});
    auto holder = open_database(database.url(), DatabaseOptions{});
    HeldWriteLock held(*holder);
    std::atomic<int> committed{0};
    for (int i = 0; i < 3; ++i) {
        db->queue_write(
            [i](Transaction& tx) {
                tx.execute("INSERT INTO players (id, created_at) VALUES ($1, 1)",
                           {"closing-" + std::to_string(i)});
            },
            [&](std::exception_ptr failure) {
                if (!failure) ++committed;
            });
    }
    auto closed = std::async(std::launch::async, [&] { db.reset(); });
    EXPECT_EQ(closed.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    held.release();
    closed.get();
    EXPECT_EQ(committed.load(), 3);
    auto rows = with_read(*holder, [](Transaction& tx) {
        return tx.query("SELECT count(*) FROM players WHERE id LIKE 'closing-%'");
    });
    EXPECT_EQ(rows[0].integer(0), 3);
}

TEST(OpenDatabase, RefusesUnknownUrlsWithoutShowingPasswords) {
    try {
        open_database("mysql://user:hunter2@host/db", DatabaseOptions{});
        FAIL();
    } catch (const std::invalid_argument& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("sqlite:"), std::string::npos);
        EXPECT_EQ(message.find("hunter2"), std::string::npos) << message;
    }
    EXPECT_THROW(open_database("sqlite:", DatabaseOptions{}), std::invalid_argument);
    EXPECT_EQ(redact_database_url("postgresql://u:secret@h:5/d"), "postgresql://u:***@h:5/d");
    EXPECT_EQ(redact_database_url("postgresql://u@h/d"), "postgresql://u@h/d");
}

TEST(OpenDatabase, AnUnreachablePostgresqlIsNamedWithoutItsPassword) {
    try {
        open_database("postgresql://u:hunter2@127.0.0.1:1/nothing?connect_timeout=2",
                      DatabaseOptions{});
        FAIL();
    } catch (const DatabaseError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("cannot connect to PostgreSQL"), std::string::npos) << message;
        EXPECT_EQ(message.find("hunter2"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace server::testing
