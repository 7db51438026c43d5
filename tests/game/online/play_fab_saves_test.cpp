/*
 * Drives the static profile in PlayFabSaves, and the item list in PlayFabInventory that it
 * refreshes, against a fake HTTP backend reached through onlineServices(). The tests stage answers
 * on the fake, call getData() or an operation, and let net.settle() deliver the answers before
 * they read the static fields or the requests the fake recorded. Profile, item list and backend
 * pointer are shared by the whole process, so the fixture resets them before and after each test.
 * A refresh publishes what an earlier one read, so tests that need the staged values refresh
 * twice.
 */
#include "game/online/play_fab_saves.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "game/online/online_services.h"
#include "game/online/play_fab_inventory.h"
#include "tests/game/online/fake_backend.h"

namespace game {
namespace {

class PlayFabSavesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PlayFabSaves::reset();
        PlayFabInventory::reset();
        onlineServices().backend = &net.backend;
        // A failed sign-in ends SetUp and skips the test body. The requests are forgotten only
        // afterwards, so the sign-in itself never shows up in a test's request counts.
        ASSERT_TRUE(net.signIn());
        net.fake.forgetRequests();
        refreshes = 0;
        PlayFabSaves::updateLoop.add([this] { ++refreshes; });
    }
    void TearDown() override {
        // The pointer refers to a member of this fixture, which is destroyed after TearDown, so it
        // must not outlive the test.
        onlineServices().backend = nullptr;
        PlayFabSaves::reset();
        PlayFabInventory::reset();
    }

    // getData() only starts the reads; their answers arrive while settle() runs. The assertion
    // returns from this helper alone, so after a failed settle the test is marked failed but its
    // body goes on.
    void refreshAndSettle() {
        PlayFabSaves::getData();
        ASSERT_TRUE(net.settle());
    }

    // The order is what the expected vectors rely on: five statistics first, then the currencies
    // CC, MO, EN and SC.
    static std::vector<int32_t> profile() {
        return {PlayFabSaves::highestDifficulty,
                PlayFabSaves::maxHealth,
                PlayFabSaves::damagePerBullet,
                PlayFabSaves::armor,
                PlayFabSaves::DOTArmor,
                PlayFabSaves::cyberCoins,
                PlayFabSaves::money,
                PlayFabSaves::energy,
                PlayFabSaves::scrap};
    }

    testing::BackendFixture net;
    int refreshes = 0;
};

TEST_F(PlayFabSavesTest, ProfileTrailsTheBackendByOneRefresh) {
    // HightScore here and GO below have no field in profile(). They are staged to show that
    // unknown keys still reach the playerData and virtualCurrency maps.
    net.fake.setStatistics(R"({"HighestDifficulty": 7, "MaxHealth": 1, "DamagePerBullet": 2,
                              "Armor": 3, "DOTArmor": 4, "HightScore": 99})");
    net.fake.setInventory("[]", R"({"CC": 30, "MO": 120, "EN": 5, "SC": 9, "GO": 1})");

    // Both answers are in when this returns, yet the fields still hold what was known before the
    // refresh, which after a reset is nothing.
    refreshAndSettle();
    EXPECT_EQ(profile(), std::vector<int32_t>(9, 0)) << "the first refresh publishes zeros";
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(net.fake.requestsTo("GET /v1/inventory").size(), 2u)
        << "currency read and item sync each read the inventory";
    EXPECT_EQ(net.fake.requestsTo("GET /v1/stats").size(), 1u);

    // This refresh publishes what the first one read, so CC 30 becomes cyberCoins and MO 120
    // becomes money.
    refreshAndSettle();
    EXPECT_EQ(profile(), (std::vector<int32_t>{7, 1, 2, 3, 4, 30, 120, 5, 9}));
    EXPECT_EQ(PlayFabSaves::playerData.at("HightScore"), 99);
    EXPECT_EQ(PlayFabSaves::virtualCurrency.at("GO"), 1);
    EXPECT_EQ(refreshes, 2);
}

TEST_F(PlayFabSavesTest, MissingKeysReadZeroAndFailedReadsKeepTheLastValues) {
    net.fake.setStatistics(R"({"HighestDifficulty": 7, "Armor": 3})");
    net.fake.setInventory("[]", R"({"MO": 120, "EN": 5})");
    refreshAndSettle();
    refreshAndSettle();
    ASSERT_EQ(PlayFabSaves::armor, 3);

    // Armor and EN are left out this time. Their old values 3 and 5 must not survive, because a
    // successful answer replaces the earlier one as a whole.
    net.fake.setStatistics(R"({"HighestDifficulty": 8})");
    net.fake.setInventory("[]", R"({"MO": 121})");
    refreshAndSettle();
    refreshAndSettle();
    EXPECT_EQ(PlayFabSaves::highestDifficulty, 8);
    EXPECT_EQ(PlayFabSaves::armor, 0) << "a statistic gone from the answer reads 0";
    EXPECT_EQ(PlayFabSaves::energy, 0) << "a currency gone from the answer reads 0";

    net.fake.fail("GET /v1/stats", 500, "internal_error", "boom");
    net.fake.fail("GET /v1/inventory", 500, "internal_error", "boom");
    // Two refreshes are needed here as well: the first could still publish the last good read, and
    // only the second would show a failed read having wiped the values.
    refreshAndSettle();
    refreshAndSettle();
    EXPECT_EQ(PlayFabSaves::highestDifficulty, 8);
    EXPECT_EQ(PlayFabSaves::money, 121);
    // Three pairs of refreshes make six, the last pair having failed on both routes.
    EXPECT_EQ(refreshes, 6) << "updateLoop is raised by every refresh, failed or not";
}

TEST_F(PlayFabSavesTest, RefreshMergesTheItemInventoryAndSkipsMalformedItems) {
    // The custom data arrives as strings, numbers included. I2 is the malformed one: it has no
    // itemLevel or isEquipped, and its itemData is 2 characters long where the others have 12.
    net.fake.setInventory(R"([
        {"instance_id": "I1", "custom_data": {"itemName": "Vigil", "itemLevel": "3",
                                             "itemData": "007200010101", "isEquipped": "-1"}},
        {"instance_id": "I2", "custom_data": {"itemName": "Broken", "itemData": "12"}},
        {"instance_id": "I3", "custom_data": {"itemName": "Ward", "itemLevel": "1",
                                             "itemData": "002000000000", "isEquipped": "2"}}])",
                          "{}");
    refreshAndSettle();
    // I3 moves up to index 1, so a skipped item leaves no gap and does not stop the ones after it
    // from being read.
    ASSERT_EQ(PlayFabInventory::item.size(), 2u);
    EXPECT_EQ(PlayFabInventory::item[0]->instanceID, "I1");
    // The image index is the first three digits of itemData, "007" for this item.
    EXPECT_EQ(PlayFabInventory::item[0]->imageIndex, 7);
    EXPECT_EQ(PlayFabInventory::item[1]->instanceID, "I3");
    EXPECT_EQ(PlayFabInventory::item[1]->isEquipped, 2);
}

// `name` only labels the failure trace. `function` is the name on the wire, which can differ from
// the method: BuyMaxHealth calls BuyHealth, and SetPlayerVersion calls SetVersion.
struct FunctionCase {
    const char* name;
    std::function<void()> call;
    const char* function;
    const char* params;  // the parameter object, keys in the order sent
};

TEST_F(PlayFabSavesTest, EveryOperationSendsItsFunctionWithKeysInOrderAndLogEvent) {
    // grantItem packs its numbers into itemData: the image index padded to three digits, then one
    // digit for each of the nine arguments after isEquipped. So 12 and 1,0,0,0,0,1,0,0,1 become
    // "012100001001", while level 4 and slot -1 travel as separate keys. No balance is staged for
    // the purchases, and they are expected to be sent all the same.
    const FunctionCase cases[] = {
        {"grantItem",
         [] { PlayFabSaves::grantItem("Vigil", 12, 4, -1, 1, 0, 0, 0, 0, 1, 0, 0, 1); },
         "grantItem",
         R"({"itemName":"Vigil","itemLevel":4,"itemData":"012100001001","isEquipped":-1})"},
        {"sellItem", [] { PlayFabSaves::sellItem("I1", 4); }, "sellItem",
         R"({"itemID":"I1","itemPrice":4})"},
        {"upgradeItem", [] { PlayFabSaves::upgradeItem("I1", 5, 12); }, "upgradeItem",
         R"({"itemID":"I1","itemLevel":5,"itemPrice":12})"},
        {"equipItem", [] { PlayFabSaves::equipItem("I1", "", 3); }, "equipItem",
         R"({"itemID":"I1","unequipID":"","itemSlot":3})"},
        {"BuyEnergy", [] { PlayFabSaves::BuyEnergy(10, 20); }, "BuyEnergy",
         R"({"amount":10,"cost":20})"},
        {"BuyMoney", [] { PlayFabSaves::BuyMoney(100, 5); }, "BuyMoney",
         R"({"amount":100,"cost":5})"},
        {"BuyScrap", [] { PlayFabSaves::BuyScrap(7, 2); }, "BuyScrap", R"({"amount":7,"cost":2})"},
        {"BuyCyberCoins", [] { PlayFabSaves::BuyCyberCoins(15); }, "BuyCyberCoins",
         R"({"amount":15})"},
        {"AddMoney", [] { PlayFabSaves::AddMoney(17); }, "AddMoney", R"({"amount":17})"},
        {"ConsumeCyberCoins", [] { PlayFabSaves::ConsumeCyberCoins(30); }, "ConsumeCyberCoins",
         R"({"amount":30})"},
        {"ConsumeEnergy", [] { PlayFabSaves::ConsumeEnergy(5); }, "ConsumeEnergy",
         R"({"amount":5})"},
        {"UpdateHighestDifficulty", [] { PlayFabSaves::UpdateHighestDifficulty(9); },
         "UpdateHighestDifficulty", R"({"HighestDifficulty":9})"},
        {"BuyMaxHealth", [] { PlayFabSaves::BuyMaxHealth(2, 40); }, "BuyHealth",
         R"({"MaxHealth":2,"cost":40})"},
        {"BuyDamagePerBullet", [] { PlayFabSaves::BuyDamagePerBullet(3, 50); },
         "BuyDamagePerBullet", R"({"DamagePerBullet":3,"cost":50})"},
        {"BuyArmor", [] { PlayFabSaves::BuyArmor(1, 30); }, "BuyArmor", R"({"Armor":1,"cost":30})"},
        {"BuyDOTArmor", [] { PlayFabSaves::BuyDOTArmor(4, 60); }, "BuyDOTArmor",
         R"({"DOTArmor":4,"cost":60})"},
        {"SetPlayerVersion", [] { PlayFabSaves::SetPlayerVersion(163); }, "SetVersion",
         R"({"VersionValue":163})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the record for each case keeps the count below at one, whatever the earlier
        // cases sent.
        net.fake.forgetRequests();
        c.call();
        ASSERT_TRUE(net.settle());
        const auto sent = net.fake.requestsTo(std::string("POST /v1/functions/") + c.function);
        ASSERT_EQ(sent.size(), 1u);
        // The ordered variant keeps the keys as they were sent. Plain nlohmann::json sorts them,
        // which would put isEquipped before itemName and hide a change of order.
        const auto body = nlohmann::ordered_json::parse(sent[0].body);
        EXPECT_EQ(body.at("params").dump(), c.params);
        EXPECT_EQ(body.at("log_event"), true);
    }
}

TEST_F(PlayFabSavesTest, DebitsWithinOneRefreshAreAllSentAndNothingChangesLocally) {
    net.fake.setInventory("[]", R"({"CC": 30})");
    refreshAndSettle();
    refreshAndSettle();
    ASSERT_EQ(PlayFabSaves::cyberCoins, 30);
    net.fake.forgetRequests();
    // Two purchases at 20 cost 40, more than the 30 held. Both still go out, because the client
    // neither checks nor lowers its own balance; cyberCoins stays at 30 until a refresh publishes
    // a new one.
    PlayFabSaves::BuyEnergy(10, 20);
    PlayFabSaves::BuyEnergy(10, 20);
    ASSERT_TRUE(net.settle());
    EXPECT_EQ(net.fake.requestsTo("POST /v1/functions/BuyEnergy").size(), 2u);
    EXPECT_EQ(PlayFabSaves::cyberCoins, 30);
}

TEST_F(PlayFabSavesTest, BeforeSignInNothingIsSentAndTheProfileStaysZero) {
    // A second fixture that never signs in takes the place of the signed-in one from SetUp, so the
    // operation and the refresh both run without a session.
    testing::BackendFixture signedOut;
    onlineServices().backend = &signedOut.backend;
    PlayFabSaves::AddMoney(5);
    PlayFabSaves::getData();
    ASSERT_TRUE(signedOut.settle());
    EXPECT_TRUE(signedOut.fake.requests().empty());
    EXPECT_EQ(profile(), std::vector<int32_t>(9, 0));
}

}  // namespace
}  // namespace game
