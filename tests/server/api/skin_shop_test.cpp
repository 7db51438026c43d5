// The skin shop's unlock: the gold and the skins string change together, or neither does.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/seed.h"
#include "support/test_server.h"

namespace server::testing {
namespace {

using nlohmann::json;

// Signs in one fresh player for each test and reads gold and skins back through their own routes,
// so that a test sees what was stored and not just what the unlock answered.
class SkinShopTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        if (!server) return;
        token = server->device_session("skins-" + std::string(GetParam()));
    }
    ApiResult unlock(int skin) {
        return server->client().call(token, "UnlockSkin", {{"skin", skin}});
    }
    json gold() { return server->client().get("/v1/inventory", token).body["currencies"]["GO"]; }
    // Gives a JSON null when the player has no skins entry yet, because indexing a JSON object by
    // a missing key yields null.
    json skins() { return server->client().get("/v1/user-data", token).body["data"]["skins"]; }

    std::string token;
};

TEST_P(SkinShopTest, TheGoldAndTheSkinsStringChangeTogether) {
    // Skin 3 costs 300, so 500 gold leaves 200, which is too little for skin 6 further down.
    seed_profile(server->database_url(), server->player_of(token), {{"GO", 500}});
    auto bought = unlock(3);
    ASSERT_EQ(bought.status, 200) << bought.body;
    // The character at index n stands for skin n: seven characters, with a 1 at index 3 after this
    // unlock.
    EXPECT_EQ(bought.body["result"]["skins"], "0001000");
    EXPECT_EQ(skins(), "0001000");
    EXPECT_EQ(gold(), 200);

    EXPECT_EQ(unlock(3).status, 200) << "an unlocked skin costs nothing again";
    EXPECT_EQ(gold(), 200);
    EXPECT_EQ(unlock(0).body["result"]["skins"], "1001000") << "skin 0 is free";

    auto dear = unlock(6);
    EXPECT_EQ(dear.status, 409);
    EXPECT_EQ(dear.code(), "insufficient_funds");
    EXPECT_EQ(skins(), "1001000");
    EXPECT_EQ(gold(), 200);

    // Valid skins are 0 to 6, so -1 and 7 are the nearest values outside. The refusal has to name
    // the field in its details.
    for (int skin : {-1, 7, 1000}) {
        auto none = unlock(skin);
        EXPECT_EQ(none.status, 400) << skin;
        EXPECT_TRUE(none.body["error"]["details"].contains("skin")) << none.body;
    }
    EXPECT_EQ(skins(), "1001000");
}

TEST_P(SkinShopTest, TheSkinsStringIsWrittenOnlyByTheUnlock) {
    auto written = server->client().put("/v1/user-data", {{"data", {{"skins", "1111111"}}}}, token);
    EXPECT_EQ(written.status, 403);
    EXPECT_EQ(written.code(), "user_data_reserved");
    EXPECT_NE(written.body["error"]["message"].get<std::string>().find("UnlockSkin"),
              std::string::npos);
    // Null rather than a string of zeros: the refused write left no entry behind.
    EXPECT_TRUE(skins().is_null());
    // Only the skins key is reserved; the same route still takes other keys.
    EXPECT_EQ(server->client().put("/v1/user-data", {{"data", {{"note", "hi"}}}}, token).status,
              200);
}

TEST_P(SkinShopTest, TwoQuickUnlocksAreBothPaidFor) {
    // 300 gold pays for skin 3 at 300 or skin 2 at 200, but not for both.
    seed_profile(server->database_url(), server->player_of(token), {{"GO", 300}});
    std::atomic<int> unlocked{0};
    std::vector<std::thread> clicks;
    for (int skin : {3, 2}) {
        // The skin is captured by value, since the loop variable changes while the thread may
        // still be starting.
        clicks.emplace_back([&, skin] {
            if (server->client().call(token, "UnlockSkin", {{"skin", skin}}).status == 200)
                ++unlocked;
        });
    }
    for (auto& click : clicks)
        click.join();
    EXPECT_EQ(unlocked.load(), 1) << "gold for one of the two";
    const std::string held = skins();
    EXPECT_EQ(std::count(held.begin(), held.end(), '1'), 1) << held;
    // Either thread may win. Skin 3 uses up all the gold, while skin 2 leaves 100; another amount
    // would mean that gold and skins had come apart.
    EXPECT_EQ(gold(), held == "0001000" ? 0 : 100);
}

PRISMFALL_ON_EVERY_STORE(SkinShopTest);

}  // namespace
}  // namespace server::testing
