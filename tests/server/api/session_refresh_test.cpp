// A session lives for the lifetime setting; the refresh route gives it that lifetime again.

#include <gtest/gtest.h>

#include <thread>

#include "support/test_server.h"

namespace server::testing {
namespace {

using namespace std::chrono_literals;

class SessionRefreshTest : public StoreTest {
  protected:
    void adjust(Settings& settings) override { settings.session_lifetime = 4s; }
    int statistics_read(const std::string& token) {
        return server->client().get("/v1/stats", token).status;
    }
};

TEST_P(SessionRefreshTest, ARefreshedSessionOutlivesItsFirstExpiryAndThenEnds) {
    const std::string token = server->device_session("refreshing");
    std::this_thread::sleep_for(2500ms);
    auto refreshed = server->client().post("/v1/auth/refresh", nlohmann::json::object(), token);
    ASSERT_EQ(refreshed.status, 200) << refreshed.body;
    EXPECT_EQ(refreshed.body["expires_in_s"], 4);

    std::this_thread::sleep_for(2500ms);  // past the first expiry, inside the second
    EXPECT_EQ(statistics_read(token), 200);

    std::this_thread::sleep_for(2500ms);  // past the second
    auto expired = server->client().get("/v1/stats", token);
    EXPECT_EQ(expired.status, 401);
    EXPECT_EQ(expired.code(), "unauthorized");
    EXPECT_EQ(server->client().post("/v1/auth/refresh", nlohmann::json::object(), token).status,
              401)
        << "an expired session is not brought back";
}

PRISMFALL_ON_EVERY_STORE(SessionRefreshTest);

}  // namespace
}  // namespace server::testing
