#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "server/server.h"
#include "support/api_client.h"
#include "support/test_database.h"

namespace server::testing {

// Settings for tests: a free loopback port, cheap password hashing, no rate or earning limits.
Settings test_settings(const std::string& database_url);

// A server started in this process on a fresh database.
class TestServer {
  public:
    explicit TestServer(const std::string& store,
                        const std::function<void(Settings&)>& adjust = {});
    ~TestServer();

    int port() const { return port_; }
    ApiClient client() const { return ApiClient(port_); }
    const std::string& database_url() const { return database_.url(); }
    // Signs in (creating) the device's account; answers the session token.
    std::string device_session(const std::string& device_id);
    // The player id a session belongs to.
    std::string player_of(const std::string& token);

    void stop() { server_->stop(); }

  private:
    TestDatabase database_;
    std::unique_ptr<Server> server_;
    int port_ = 0;
};

// Runs each test once per store; the PostgreSQL runs skip when no test PostgreSQL is running.
class StoreTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override;
    // Override to change the settings before the server starts.
    virtual void adjust(Settings&) {}

    std::unique_ptr<TestServer> server;
};

// Names the parameterised cases by store.
std::string store_name(const ::testing::TestParamInfo<std::string>& info);

}  // namespace server::testing

#define PRISMFALL_ON_EVERY_STORE(Suite)                                                           \
    INSTANTIATE_TEST_SUITE_P(Stores, Suite,                                                       \
                             ::testing::Values(std::string(::server::testing::sqlite_store),      \
                                               std::string(::server::testing::postgresql_store)), \
                             ::server::testing::store_name)
