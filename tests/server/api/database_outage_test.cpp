#include <gtest/gtest.h>

#include <future>
#include <thread>

#include <unistd.h>

#include "support/test_server.h"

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
                    "DROP TRIGGER full_statistics ON statistics; DROP FUNCTION disk_is_full();");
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
    }
    EXPECT_EQ(client.get("/healthz").status, 200);
    EXPECT_EQ(client.put("/v1/stats/Level", {{"value", 3}}, token).status, 200);
}

PRISMFALL_ON_EVERY_STORE(DatabaseOutageTest);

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
    ASSERT_EQ(ended.size(), 3u);

    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(client.get("/v1/stats", token).status, 200) << "read " << i;
        EXPECT_EQ(client.put("/v1/stats/Level", {{"value", i}}, token).status, 200)
            << "write " << i;
    }
    EXPECT_EQ(client.get("/healthz").status, 200);
}

}  // namespace
}  // namespace server::testing
