/*
 * Shrinks the per-player limits to a handful of items, keys, bytes and log rows, then drives one
 * player into each limit over HTTP and reads back what is stored. SetUp opens the one session that
 * the grant and write helpers send with, so everything a test sends counts against the same
 * player. The refusals must leave the stored state as it was, and making room must let requests
 * through again.
 */
#include <gtest/gtest.h>

#include "support/test_server.h"

namespace server::testing {
namespace {

using nlohmann::json;

// Small limits, so that a test can reach each one.
class PlayerLimitsTest : public StoreTest {
  protected:
    void adjust(Settings& settings) override {
        settings.player_limits.max_items = 3;
        settings.player_limits.max_text_param_bytes = 32;
        settings.player_limits.max_user_data_keys = 4;
        settings.player_limits.max_user_data_bytes = 100;
        settings.player_limits.event_log_rows = 5;
    }
    void SetUp() override {
        StoreTest::SetUp();
        // The base SetUp can return with no server, and the next line dereferences it.
        if (!server) return;
        token = server->device_session("limits-" + std::string(GetParam()));
    }
    // A protocol as a drop rolls it, unless named otherwise.
    ApiResult grant(const std::string& name = "Immunity Protocol") {
        return server->client().call(token, "grantItem",
                                     {{"itemName", name},
                                      {"itemLevel", 1},
                                      {"itemData", "000000100000"},
                                      {"isEquipped", -1}});
    }
    ApiResult write(const json& data) {
        return server->client().put("/v1/user-data", {{"data", data}}, token);
    }

    std::string token;
};

// Three grants fill the inventory, the fourth answers 409, and selling one item makes room for
// exactly one more. The inventory is full again when the 33 byte name is sent, so its 400 shows
// that the name is judged before the item count.
TEST_P(PlayerLimitsTest, TheInventoryStopsAtItsLimitAndItemNamesAtTheirs) {
    std::string first_id;
    for (int i = 0; i < 3; ++i) {
        auto granted = grant();
        ASSERT_EQ(granted.status, 200) << granted.body;
        if (i == 0) first_id = granted.body["result"]["instance_id"];
    }
    auto full = grant();
    EXPECT_EQ(full.status, 409) << full.body;
    EXPECT_EQ(full.code(), "limit_exceeded");
    EXPECT_NE(full.body["error"]["message"].get<std::string>().find("3 items"), std::string::npos)
        << full.body;
    EXPECT_EQ(server->client().get("/v1/inventory", token).body["items"].size(), 3u);

    ASSERT_EQ(
        server->client().call(token, "sellItem", {{"itemID", first_id}, {"itemPrice", 1}}).status,
        200);
    EXPECT_EQ(grant().status, 200);

    auto long_name = grant(std::string(33, 'x'));
    EXPECT_EQ(long_name.status, 400) << long_name.body;
    EXPECT_EQ(long_name.body["error"]["details"]["itemName"][0],
              "must not be longer than the limit of 32 bytes");
}

TEST_P(PlayerLimitsTest, UserDataStopsAtItsKeysAndBytesChangingNothing) {
    ASSERT_EQ(write({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}).status, 200);
    const json before = server->client().get("/v1/user-data", token).body;
    struct Case {
        std::string name;
        json data;
    };
    // The four stored pairs take 8 bytes. A fifth key breaks the limit of 4. Replacing the value
    // of "a" with 97 bytes gives 4 bytes of keys and 97 + 3 of values, 104 in all; the values
    // alone would come to just 100, so the keys count too.
    const std::vector<Case> cases = {
        {"a fifth key", {{"e", "5"}}},
        {"too many bytes", {{"a", std::string(97, 'v')}}},
    };
    for (const auto& c : cases) {
        auto refused = write(c.data);
        EXPECT_EQ(refused.status, 409) << c.name << ": " << refused.body;
        EXPECT_EQ(refused.code(), "limit_exceeded") << c.name;
        // The whole body is compared, data_version included, so a refused write must not count as
        // a version either.
        EXPECT_EQ(server->client().get("/v1/user-data", token).body, before) << c.name;
    }
    // Replacing and removing within the limits still works.
    EXPECT_EQ(write({{"a", std::string(90, 'v')}, {"b", nullptr}}).status, 200);
}

TEST_P(PlayerLimitsTest, TheEventLogKeepsTheNewestRowsOfEachPlayer) {
    for (int i = 1; i <= 8; ++i) {
        ASSERT_EQ(server->client().call(token, "AddMoney", {{"amount", i}}).status, 200) << i;
    }
    auto db = open_database(server->database_url(), DatabaseOptions{});
    auto rows = with_read(*db, [&](Transaction& tx) {
        return tx.query("SELECT parameters FROM event_log WHERE player_id = $1 ORDER BY seq",
                        {server->player_of(token)});
    });
    // Of the amounts 1 to 8 the newest five rows stay, so the oldest one left holds 4.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(json::parse(rows.front().text(0))["amount"], 4);
    EXPECT_EQ(json::parse(rows.back().text(0))["amount"], 8);
}

PRISMFALL_ON_EVERY_STORE(PlayerLimitsTest);

}  // namespace
}  // namespace server::testing
