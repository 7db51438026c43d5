#include <gtest/gtest.h>

#include <future>
#include <thread>

#include <unistd.h>

#include "support/test_server.h"
#include "tests/support/loopback_http.h"

namespace server::testing {
namespace {

using namespace std::chrono_literals;

// Makes every write fail while it lives, as a full disk or another process's lock would: on
// SQLite another connection holds the write lock, on PostgreSQL triggers report a full disk.
class WritesFail {
  public:
    WritesFail(Database& db, const std::string& store) : db_(db), store_(store) {
        if (store_ == postgresql_store) {
            db_.run_write([](Transaction& tx) {
                tx.execute_script(
                    "CREATE FUNCTION disk_is_full() RETURNS trigger LANGUAGE plpgsql AS "
                    "$$ BEGIN RAISE EXCEPTION 'no space left' USING ERRCODE = 'disk_full'; END $$;"
                    "CREATE TRIGGER full_health BEFORE INSERT OR UPDATE ON health_checks "
                    "FOR EACH ROW EXECUTE FUNCTION disk_is_full();"
                    "CREATE TRIGGER full_statistics BEFORE INSERT OR UPDATE ON statistics "
                    "FOR EACH ROW EXECUTE FUNCTION disk_is_full();"
                    "CREATE TRIGGER full_sessions BEFORE INSERT OR UPDATE ON sessions "
                    "FOR EACH ROW EXECUTE FUNCTION disk_is_full();");
            });
            return;
        }
        holder_ = std::async(std::launch::async, [this, gate = release_.get_future()]() mutable {
            db_.run_write([&](Transaction& tx) {
                tx.execute("INSERT INTO health_checks (id, checked_at) VALUES (2, 0)");
                held_.set_value();
                gate.wait();
            });
        });
        held_.get_future().wait();
    }
    ~WritesFail() {
        if (store_ == postgresql_store) {
            db_.run_write([](Transaction& tx) {
                tx.execute_script(
                    "DROP TRIGGER full_health ON health_checks;"
                    "DROP TRIGGER full_statistics ON statistics;"
                    "DROP TRIGGER full_sessions ON sessions; DROP FUNCTION disk_is_full();");
            });
            return;
        }
        release_.set_value();
        holder_.get();
    }

  private:
    Database& db_;
    std::string store_;
    std::promise<void> held_;
    std::promise<void> release_;
    std::future<void> holder_;
};

class DatabaseOutageTest : public StoreTest {
  protected:
    void adjust(Settings& settings) override { settings.database_options.busy_timeout = 200ms; }
};

TEST_P(DatabaseOutageTest, WhileWritesCannotCommitTheHealthCheckAndTheWritesAnswer503) {
    const std::string token = server->device_session("outage");
    auto client = server->client();
    ASSERT_EQ(client.get("/healthz").status, 200);
    auto db = open_database(server->database_url(), DatabaseOptions{});
    {
        WritesFail failing(*db, GetParam());
        auto health = client.get("/healthz");
        EXPECT_EQ(health.status, 503) << health.body;
        EXPECT_EQ(health.code(), "database_unavailable");
        auto write = client.put("/v1/stats/Level", {{"value", 3}}, token);
        EXPECT_EQ(write.status, 503) << write.body;
        EXPECT_EQ(write.code(), "database_unavailable");
        EXPECT_EQ(write.header("Retry-After"), "1");
        // Its session could not be stored, so the client gets no token.
        auto sign_in = client.post("/v1/auth/device", {{"device_id", "outage"}});
        EXPECT_EQ(sign_in.status, 503) << sign_in.body;
        EXPECT_EQ(sign_in.code(), "database_unavailable");
        EXPECT_FALSE(sign_in.body.contains("session_token"));
    }
    EXPECT_EQ(client.get("/healthz").status, 200);
    EXPECT_EQ(client.put("/v1/stats/Level", {{"value", 3}}, token).status, 200);
    EXPECT_EQ(client.post("/v1/auth/device", {{"device_id", "outage"}}).status, 200);
}

PRISMFALL_ON_EVERY_STORE(DatabaseOutageTest);

// On SQLite a device sign-in is handed to the writer by the I/O thread, which answers once the
// writer has committed. One I/O thread, and writes that wait for another connection's lock
// rather than fail, show what that thread does meanwhile.
class QueuedSignInTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server = std::make_unique<TestServer>(sqlite_store, [](Settings& settings) {
            settings.io_threads = 1;
            settings.database_options.busy_timeout = 20s;
        });
        token = server->device_session("queued");
        db = open_database(server->database_url(), DatabaseOptions{});
    }

    // Sends the sign-in of the existing device and, by a read answered on the one I/O thread
    // after it, makes sure the server has read it.
    void send_sign_in(support::LoopbackConnection& connection) {
        ASSERT_TRUE(connection.send(
            "POST /v1/auth/device HTTP/1.1\r\nHost: t\r\nContent-Type: application/json\r\n"
            "Content-Length: 22\r\n\r\n{\"device_id\":\"queued\"}"));
        EXPECT_EQ(server->client().get("/v1/account", token).status, 200);
    }

    std::int64_t sessions_of_the_device() {
        return with_read(
                   *db,
                   [](Transaction& tx) {
                       return tx.query(
                           "SELECT count(*) FROM sessions WHERE player_id = (SELECT player_id FROM "
                           "device_logins WHERE device_id = 'queued')");
                   })[0]
            .integer(0);
    }

    std::unique_ptr<TestServer> server;
    std::string token;
    std::unique_ptr<Database> db;
};

TEST_F(QueuedSignInTest, WhileItsWriteWaitsTheIoThreadServesOthersAndTheAnswerFollowsTheCommit) {
    support::LoopbackConnection connection(server->port());
    {
        WritesFail waiting(*db, sqlite_store);
        send_sign_in(connection);
        EXPECT_EQ(sessions_of_the_device(), 1);
    }
    const support::Answer answer = connection.read_answer();
    ASSERT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(sessions_of_the_device(), 2);
    const std::string new_token = answer.json()["session_token"];
    EXPECT_EQ(server->player_of(new_token), server->player_of(token));
    // The connection stays usable after an answer sent from the writer's call-back.
    EXPECT_EQ(connection.request("GET", "/v1/account", "", new_token).status, 200);
}

TEST_F(QueuedSignInTest, StoppingAnswersQueuedSignInsOnceTheyAreStored) {
    support::LoopbackConnection connection(server->port());
    std::future<void> stopped;
    {
        WritesFail waiting(*db, sqlite_store);
        send_sign_in(connection);
        stopped = std::async(std::launch::async, [this] { server->stop(); });
        EXPECT_EQ(stopped.wait_for(200ms), std::future_status::timeout)
            << "stop() returned while a sign-in was queued";
    }
    const support::Answer answer = connection.read_answer();
    stopped.get();
    ASSERT_EQ(answer.status, 200) << answer.body;
    EXPECT_TRUE(answer.json().contains("session_token"));
    EXPECT_EQ(sessions_of_the_device(), 2);
}

// Server-function runs on SQLite are handed to the writer by the I/O thread the same way. Two
// runs of one player: the second waits in the player's queue and goes to the writer only once
// the first has committed, which is while the server stops.
class QueuedFunctionRunTest : public QueuedSignInTest {
  protected:
    void send_credit(support::LoopbackConnection& connection) {
        const std::string body = R"({"params":{"amount":5}})";
        ASSERT_TRUE(connection.send(
            "POST /v1/functions/AddMoney HTTP/1.1\r\nHost: t\r\nAuthorization: Bearer " + token +
            "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\n\r\n" + body));
        EXPECT_EQ(server->client().get("/v1/account", token).status, 200);
    }

    std::int64_t money(const std::string& player_id) {
        auto rows = with_read(*db, [&](Transaction& tx) {
            return tx.query("SELECT amount FROM balances WHERE player_id = $1 AND code = 'MO'",
                            {player_id});
        });
        return rows.empty() ? 0 : rows[0].integer(0);
    }
};

TEST_F(QueuedFunctionRunTest, StoppingAnswersQueuedRunsOnceTheyAreStored) {
    const std::string player_id = server->player_of(token);
    const std::int64_t before = money(player_id);
    support::LoopbackConnection first(server->port());
    support::LoopbackConnection second(server->port());
    std::future<void> stopped;
    {
        WritesFail waiting(*db, sqlite_store);
        send_credit(first);
        send_credit(second);
        stopped = std::async(std::launch::async, [this] { server->stop(); });
        EXPECT_EQ(stopped.wait_for(200ms), std::future_status::timeout)
            << "stop() returned while runs were queued";
    }
    const support::Answer first_answer = first.read_answer();
    const support::Answer second_answer = second.read_answer();
    stopped.get();
    ASSERT_EQ(first_answer.status, 200) << first_answer.body;
    ASSERT_EQ(second_answer.status, 200) << second_answer.body;
    EXPECT_EQ(money(player_id), before + 10);
}

TEST(PostgresReconnectTest, PooledConnectionsLostToARestartAreRenewedWithoutFailingARequest) {
    std::string reason;
    if (TestDatabase::unavailable(postgresql_store, reason)) GTEST_SKIP() << reason;
    TestDatabase database(postgresql_store);
    const std::string application = "renewed_" + std::to_string(::getpid());
    Settings settings = test_settings(database.url() + "&application_name=" + application);
    settings.database_options.pool_size = 3;
    Server server(settings);
    const int port = server.start();
    ApiClient client(port);
    const std::string token =
        client.post("/v1/auth/device", {{"device_id", "renewed"}}).body["session_token"];
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(client.get("/v1/stats", token).status, 200);

    // What a restart of the database does to every pooled connection.
    auto admin = open_database(database.url(), DatabaseOptions{});
    auto ended = with_read(*admin, [&](Transaction& tx) {
        return tx.query(
            "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = $1",
            {application});
    });
    // The pool's three, and the I/O threads' own for reads.
    ASSERT_GE(ended.size(), 3u);

    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(client.get("/v1/stats", token).status, 200) << "read " << i;
        EXPECT_EQ(client.put("/v1/stats/Level", {{"value", i}}, token).status, 200)
            << "write " << i;
    }
    EXPECT_EQ(client.get("/healthz").status, 200);
}

}  // namespace
}  // namespace server::testing
