// On PostgreSQL an I/O thread sends quick reads on a connection of its own and answers them
// itself. One I/O thread and one pooled connection show what that thread does while its read
// waits, and where a read goes when the thread's connection cannot take it.

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include <unistd.h>

#include "server/store/postgres/postgres_read_pipeline.h"
#include "support/held_write_lock.h"
#include "support/test_server.h"
#include "tests/support/loopback_http.h"

namespace server::testing {
namespace {

using namespace std::chrono_literals;

// Holds the statistics table locked against every read while it lives.
class StatisticsLocked : public HeldWriteLock {
  public:
    explicit StatisticsLocked(Database& db)
        : HeldWriteLock(db, "LOCK TABLE statistics IN ACCESS EXCLUSIVE MODE") {}
};

class PipelinedReadsTest : public ::testing::Test {
  protected:
    void start(std::chrono::milliseconds grace = 5s) {
        std::string reason;
        if (TestDatabase::unavailable(postgresql_store, reason)) GTEST_SKIP() << reason;
        static int servers = 0;
        application = "pipelined_" + std::to_string(::getpid()) + "_" + std::to_string(++servers);
        server = std::make_unique<TestServer>(postgresql_store, [&](Settings& settings) {
            settings.database += "&application_name=" + application;
            settings.io_threads = 1;
            settings.database_options.pool_size = 1;
            settings.shutdown_grace = grace;
        });
        db = open_database(server->database_url(), DatabaseOptions{});
        token = server->device_session("pipelined");
        seed_statistics();
        // The first read looks the session up on a database thread and has the I/O thread
        // connect; once its connection is there, reads go on it.
        statistics =
            support::LoopbackConnection(server->port()).request("GET", "/v1/stats", "", token).body;
        ASSERT_TRUE(eventually([&] { return backends("") == 2; })) << "no connection of its own";
    }

    void seed_statistics() {
        db->run_write([&](Transaction& tx) {
            tx.execute(
                "INSERT INTO statistics (player_id, name, value, reached_at) VALUES ($1, 'b', 2, "
                "1), ($1, 'a', -3, 1)",
                {server->player_of(token)});
        });
    }

    // The server's database connections, those waiting for a lock with "Lock".
    std::size_t backends(const std::string& waiting_for) {
        return db
            ->read_statement(
                "SELECT pid FROM pg_stat_activity WHERE application_name = $1 AND "
                "($2 = '' OR wait_event_type = $2)",
                {application, waiting_for})
            .size();
    }

    template <typename Condition>
    bool eventually(Condition holds) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!holds()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }

    // Sends a statistics read on `connection` and waits until it waits for the lock.
    void send_stuck_read(support::LoopbackConnection& connection) {
        ASSERT_TRUE(connection.send("GET /v1/stats HTTP/1.1\r\nHost: t\r\nAuthorization: Bearer " +
                                    token + "\r\n\r\n"));
        ASSERT_TRUE(eventually([&] { return backends("Lock") == 1; }));
    }

    std::string application;
    std::unique_ptr<TestServer> server;
    std::unique_ptr<Database> db;
    std::string token;
    std::string statistics;
};

TEST_F(PipelinedReadsTest, AReadStuckOnItsConnectionHoldsUpNoOtherRequest) {
    start();
    ASSERT_NE(statistics.find("\"a\":-3"), std::string::npos) << statistics;
    support::LoopbackConnection stuck(server->port());
    StatisticsLocked locked(*db);
    send_stuck_read(stuck);
    // Past the limit, the I/O thread sends nothing more behind the stuck read: the next reads
    // go to the pooled connection, which the lock does not hold up.
    std::this_thread::sleep_for(2 * PostgresReadPipeline::stall_limit);
    auto client = server->client();
    auto inventory = client.get("/v1/inventory", token);
    EXPECT_EQ(inventory.status, 200) << inventory.body;
    EXPECT_EQ(client.get("/healthz").status, 200);
    EXPECT_EQ(client.get("/v1/account", token).status, 200);

    locked.release();
    const support::Answer answer = stuck.read_answer();
    EXPECT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(answer.body, statistics);
    EXPECT_EQ(stuck.request("GET", "/v1/stats", "", token).body, statistics);
}

TEST_F(PipelinedReadsTest, AReadWhoseConnectionIsLostRunsAgainOnThePoolAndTheThreadConnectsAgain) {
    start();
    support::LoopbackConnection reading(server->port());
    std::int64_t pooled = 0;
    {
        StatisticsLocked locked(*db);
        send_stuck_read(reading);
        const auto ended = db->read_statement(
            "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = $1 "
            "AND wait_event_type = 'Lock'",
            {application});
        ASSERT_EQ(ended.size(), 1u);
        // Run again on the pooled connection, where it waits for the lock once more.
        ASSERT_TRUE(eventually([&] { return backends("Lock") == 1 && backends("") == 1; }));
        pooled = db->read_statement("SELECT pid FROM pg_stat_activity WHERE application_name = $1",
                                    {application})[0]
                     .integer(0);
    }
    const support::Answer answer = reading.read_answer();
    EXPECT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(answer.body, statistics);

    // Reads go on a new connection of the I/O thread's once it is there.
    ASSERT_TRUE(eventually([&] {
        EXPECT_EQ(reading.request("GET", "/v1/stats", "", token).body, statistics);
        return !db->read_statement(
                      "SELECT 1 FROM pg_stat_activity WHERE application_name = $1 "
                      "AND pid <> $2 AND query LIKE 'SELECT name, value FROM %'",
                      {application, pooled})
                    .empty();
    })) << "the I/O thread never connected again";
}

TEST_F(PipelinedReadsTest, StoppingAnswersTheReadsUnderWayFirst) {
    start();
    support::LoopbackConnection reading(server->port());
    std::future<void> stopped;
    {
        StatisticsLocked locked(*db);
        send_stuck_read(reading);
        stopped = std::async(std::launch::async, [this] { server->stop(); });
        EXPECT_EQ(stopped.wait_for(200ms), std::future_status::timeout)
            << "stop() returned while a read was under way";
    }
    const support::Answer answer = reading.read_answer();
    stopped.get();
    EXPECT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(answer.body, statistics);
}

TEST_F(PipelinedReadsTest, StoppingPastTheGraceTimeDropsAReadStillStuck) {
    start(300ms);
    support::LoopbackConnection reading(server->port());
    StatisticsLocked locked(*db);
    send_stuck_read(reading);
    server->stop();
    EXPECT_EQ(reading.read_answer().status, 0) << "the connection closes unanswered";
    locked.release();
    EXPECT_TRUE(eventually([&] { return backends("") == 0; }))
        << "the server's connections stay open after it stopped";
}

}  // namespace
}  // namespace server::testing
