// What the backend lets a server function do, checked against the stored state: the requests a
// modified client can send are refused and change nothing; the honest game's own are accepted.

#include <gtest/gtest.h>

#include "support/seed.h"
#include "support/test_server.h"

namespace server::testing {
namespace {

using nlohmann::json;

// One request to a server function. The params are sent as they stand, so a case can hold values
// the game itself would not send.
struct Call {
    std::string function;
    json params;
};

// A player's whole stored state, as the game reads it back.
struct Snapshot {
    json currencies;
    json statistics;
    json items;
    // Compares the JSON by value and the items in order, so a changed balance, level, slot or
    // instance id makes two snapshots differ.
    bool operator==(const Snapshot&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Snapshot. A failed comparison then prints the JSON instead of raw bytes.
void PrintTo(const Snapshot& s, std::ostream* out) {
    *out << s.currencies << " " << s.statistics << " " << s.items;
}

// A protocol as a drop rolls it: "Stable Longetivity Protocol" with icon 7.
json protocol(int level) {
    // A level is the only thing that varies between these protocols. The -1 means not equipped,
    // the one state the tests here have a grant accepted in; slot 3 is refused below.
    return {{"itemName", "Stable Longetivity Protocol"},
            {"itemLevel", level},
            {"itemData", "007200010101"},
            {"isEquipped", -1}};
}

// Every case plays with a player of its own: new_player seeds it and points token at it, and call
// and snapshot then use that token. A test therefore has to call new_player before anything else.
class ServerFunctionChecksTest : public StoreTest {
  protected:
    // The limits in force, with a pace slow enough that nothing refills during a test.
    void adjust(Settings& settings) override {
        // At one hour for each refill, the bursts are all a player gets within a test, and the
        // loops that use them up can count exactly.
        limits.level_seconds = std::chrono::hours(1);
        limits.item_grant_seconds = std::chrono::hours(1);
        settings.earning = limits;
    }

    // A new player with the balances and statistics given.
    void new_player(const json& balances, const json& statistics) {
        // The running number makes a new device and so a new player, which keeps balances and
        // used-up earnings from one case out of the next.
        token = server->device_session("checks-" + std::to_string(players++));
        // Written straight into the database, because the API keeps statistics such as
        // HighestDifficulty for its server functions, which would apply the very checks under
        // test.
        seed_profile(server->database_url(), server->player_of(token), balances, statistics);
    }
    ApiResult call(const Call& c) { return server->client().call(token, c.function, c.params); }
    // Takes two requests, since the inventory answer carries both currencies and items while
    // statistics have a route of their own. They are not read at one instant, so nothing else may
    // write to the player in between.
    Snapshot snapshot() {
        auto client = server->client();
        auto inventory = client.get("/v1/inventory", token).body;
        return {inventory["currencies"], client.get("/v1/stats", token).body["statistics"],
                inventory["items"]};
    }
    // The instance id of the player's first item.
    std::string first_item() { return snapshot().items[0]["instance_id"]; }

    // The server runs on a copy of these. Loops count with the same object, so a changed default
    // burst changes the number of requests along with the limit.
    EarningLimits limits;
    std::string token;
    int players = 0;
};

// Each cheat is sent to a player who could otherwise make the request, and it has to fail with the
// expected status, code and parameter. The snapshots around it then show that nothing was charged,
// granted or raised on the way to the refusal.
TEST_P(ServerFunctionChecksTest, CheatsAreRefusedAndChangeNothing) {
    struct Case {
        std::string name;
        json balances;
        json statistics;
        bool with_item;  // the player holds one level 6 protocol, granted honestly first
        Call cheat;      // "ITEM" in itemID stands for that protocol's id
        int status;
        std::string code;
        std::string key;  // the parameter the refusal names
    };
    // The largest signed 32-bit value: still a valid integer parameter, so it is the amount that
    // is refused and not its type.
    const int max = 2147483647;
    const json none = json::object();
    // Three codes are told apart: invalid_request (400) for a value the function does not take,
    // price_mismatch (409) for an amount or price that does not fit the offer, and
    // level_out_of_reach (409) for a level too far past the stored one. The seeded state leaves
    // one thing wrong per case. The impossible itemData comes with difficulty 500, so that its
    // level 500 is within reach, and the underpriced upgrade has 100 SC where the real price is
    // 18, so that a lack of scrap cannot be the reason.
    const std::vector<Case> cases = {
        {"coins without a video",
         none,
         none,
         false,
         {"BuyCyberCoins", {{"amount", max}}},
         409,
         "price_mismatch",
         "amount"},
        {"money past any level reward",
         none,
         {{"HighestDifficulty", 10}},
         false,
         {"AddMoney", {{"amount", max}}},
         409,
         "price_mismatch",
         "amount"},
        {"the tutorial bonus after the tutorial",
         none,
         {{"HighestDifficulty", 4}},
         false,
         {"AddMoney", {{"amount", 65}}},
         409,
         "price_mismatch",
         "amount"},
        {"scrap by currency code",
         none,
         none,
         false,
         {"AddCurrency", {{"money", "SC"}, {"amount", 2000000000}}},
         400,
         "invalid_request",
         "money"},
        {"money taken by currency code",
         {{"MO", 100}},
         none,
         false,
         {"SubCurrency", {{"money", "MO"}, {"amount", 50}}},
         400,
         "invalid_request",
         "money"},
        {"energy for nothing",
         {{"CC", 100}},
         none,
         false,
         {"BuyEnergy", {{"amount", max}, {"cost", 0}}},
         400,
         "invalid_request",
         "cost"},
        {"more energy than the offer",
         {{"CC", 100}},
         none,
         false,
         {"BuyEnergy", {{"amount", 6}, {"cost", 30}}},
         409,
         "price_mismatch",
         "amount"},
        {"money of a higher difficulty",
         {{"CC", 100}},
         {{"HighestDifficulty", 6}},
         false,
         {"BuyMoney", {{"amount", 1100}, {"cost", 30}}},
         409,
         "price_mismatch",
         "amount"},
        {"health far ahead for nothing",
         {{"MO", 1000}},
         none,
         false,
         {"BuyHealth", {{"MaxHealth", 1000000}, {"cost", 0}}},
         409,
         "level_out_of_reach",
         "MaxHealth"},
        {"the next armor level below its price",
         {{"MO", 1000}},
         {{"Armor", 4}},
         false,
         {"BuyArmor", {{"Armor", 5}, {"cost", 89}}},
         409,
         "price_mismatch",
         "cost"},
        {"a difficulty never reached",
         none,
         {{"HighestDifficulty", 3}},
         false,
         {"UpdateHighestDifficulty", {{"HighestDifficulty", 999}}},
         409,
         "level_out_of_reach",
         "HighestDifficulty"},
        {"a protocol no drop rolls",
         none,
         {{"HighestDifficulty", 500}},
         false,
         {"grantItem",
          {{"itemName", "Stable Longetivity Protocol"},
           {"itemLevel", 500},
           {"itemData", "000999999999"},
           {"isEquipped", -1}}},
         400,
         "invalid_request",
         "itemData"},
        {"a protocol above the difficulty reached",
         none,
         {{"HighestDifficulty", 6}},
         false,
         {"grantItem", protocol(500)},
         409,
         "level_out_of_reach",
         "itemLevel"},
        {"a protocol under another name",
         none,
         none,
         false,
         {"grantItem",
          {{"itemName", "Vigor"},
           {"itemLevel", 1},
           {"itemData", "007200010101"},
           {"isEquipped", -1}}},
         400,
         "invalid_request",
         "itemName"},
        {"a protocol granted equipped",
         none,
         none,
         false,
         {"grantItem",
          {{"itemName", "Stable Longetivity Protocol"},
           {"itemLevel", 1},
           {"itemData", "007200010101"},
           {"isEquipped", 3}}},
         400,
         "invalid_request",
         "isEquipped"},
        {"an upgrade far ahead for nothing",
         {{"SC", 100}},
         {{"HighestDifficulty", 6}},
         true,
         {"upgradeItem", {{"itemID", "ITEM"}, {"itemLevel", 100000}, {"itemPrice", 0}}},
         409,
         "level_out_of_reach",
         "itemLevel"},
        {"the next upgrade below its price",
         {{"SC", 100}},
         {{"HighestDifficulty", 6}},
         true,
         {"upgradeItem", {{"itemID", "ITEM"}, {"itemLevel", 7}, {"itemPrice", 0}}},
         409,
         "price_mismatch",
         "itemPrice"},
        {"a sale above the item's value",
         none,
         {{"HighestDifficulty", 6}},
         true,
         {"sellItem", {{"itemID", "ITEM"}, {"itemPrice", 1000}}},
         409,
         "price_mismatch",
         "itemPrice"},
        {"a slot that does not exist",
         none,
         {{"HighestDifficulty", 6}},
         true,
         {"equipItem", {{"itemID", "ITEM"}, {"unequipID", ""}, {"itemSlot", -7}}},
         400,
         "invalid_request",
         "itemSlot"},
        {"a slot past the six",
         none,
         {{"HighestDifficulty", 6}},
         true,
         {"equipItem", {{"itemID", "ITEM"}, {"unequipID", ""}, {"itemSlot", 7}}},
         400,
         "invalid_request",
         "itemSlot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        new_player(c.balances, c.statistics);
        // A copy, because the cases are const and the placeholder id is replaced below.
        Call cheat = c.cheat;
        if (c.with_item) {
            // Level 6 is within reach because each case with an item seeds difficulty 6. Were the
            // grant refused, first_item would have nothing to return, so the test stops here.
            ASSERT_EQ(call({"grantItem", protocol(6)}).status, 200);
            cheat.params["itemID"] = first_item();
        }
        // Taken after the grant; otherwise the honestly granted item would show up as a change
        // made by the cheat.
        const Snapshot before = snapshot();
        auto answer = call(cheat);
        EXPECT_EQ(answer.status, c.status) << answer.body;
        EXPECT_EQ(answer.code(), c.code);
        // The error details are keyed by parameter name, so this catches a refusal that has the
        // right code but comes from another check.
        EXPECT_TRUE(answer.body["error"]["details"].contains(c.key)) << answer.body;
        EXPECT_EQ(snapshot(), before);
    }
}

// The counterpart of the cheats: each request is one the game sends in normal play, and the
// balances and statistics afterwards must be exactly those listed. Requests built from slightly
// old data belong here as well, and they must not fail.
TEST_P(ServerFunctionChecksTest, TheGamesOwnRequestsAreAccepted) {
    struct Case {
        std::string name;
        json balances;
        json statistics;
        Call request;
        json currencies;  // the balances afterwards (others 0)
        json changed;     // statistics that change
    };
    const json none = json::object();
    // Stale requests succeed without effect: difficulty 5 sent while 6 is stored leaves 6, and
    // DOTArmor 1 bought again leaves the 100 MO untouched. At difficulty 6 the older money offer
    // of 650 for 30 is still honored, while 1100 for 30 is refused among the cheats. A protocol
    // may be one level past the difficulty reached, 7 at 6. Ordinary purchases take exactly the
    // price: damage level 5 costs 90 of 100 MO and leaves 10.
    const std::vector<Case> cases = {
        {"a ranked level's reward",
         none,
         {{"HighestDifficulty", 3}},
         {"AddMoney", {{"amount", 17}}},
         {{"MO", 17}},
         none},
        {"an unranked level's reward", none, none, {"AddMoney", {{"amount", 0}}}, none, none},
        {"the first stage's bonus",
         none,
         {{"HighestDifficulty", 2}},
         {"AddMoney", {{"amount", 65}}},
         {{"MO", 65}},
         none},
        {"a sold item",
         none,
         {{"HighestDifficulty", 6}},
         {"AddMoney", {{"amount", 4}}},
         {{"MO", 4}},
         none},
        {"a finished video", none, none, {"BuyCyberCoins", {{"amount", 10}}}, {{"CC", 10}}, none},
        {"a revive", {{"CC", 30}}, none, {"ConsumeCyberCoins", {{"amount", 30}}}, none, none},
        {"a ranked run's energy",
         {{"EN", 5}},
         none,
         {"ConsumeEnergy", {{"amount", 5}}},
         none,
         none},
        {"an energy offer",
         {{"CC", 30}},
         none,
         {"BuyEnergy", {{"amount", 5}, {"cost", 30}}},
         {{"EN", 5}},
         none},
        {"a money offer",
         {{"CC", 80}},
         {{"HighestDifficulty", 6}},
         {"BuyMoney", {{"amount", 3150}, {"cost", 80}}},
         {{"MO", 3150}},
         none},
        {"a money offer opened before the difficulty rose",
         {{"CC", 30}},
         {{"HighestDifficulty", 6}},
         {"BuyMoney", {{"amount", 650}, {"cost", 30}}},
         {{"MO", 650}},
         none},
        {"a scrap offer",
         {{"CC", 200}},
         {{"HighestDifficulty", 6}},
         {"BuyScrap", {{"amount", 192}, {"cost", 200}}},
         {{"SC", 192}},
         none},
        {"the next difficulty",
         none,
         {{"HighestDifficulty", 6}},
         {"UpdateHighestDifficulty", {{"HighestDifficulty", 7}}},
         none,
         {{"HighestDifficulty", 7}}},
        {"a difficulty sent from a stale profile",
         none,
         {{"HighestDifficulty", 6}},
         {"UpdateHighestDifficulty", {{"HighestDifficulty", 5}}},
         none,
         none},
        {"the first health level",
         {{"MO", 65}},
         none,
         {"BuyHealth", {{"MaxHealth", 1}, {"cost", 65}}},
         none,
         {{"MaxHealth", 1}}},
        {"a damage level",
         {{"MO", 100}},
         {{"DamagePerBullet", 4}},
         {"BuyDamagePerBullet", {{"DamagePerBullet", 5}, {"cost", 90}}},
         {{"MO", 10}},
         {{"DamagePerBullet", 5}}},
        {"a level bought again from a stale profile",
         {{"MO", 100}},
         {{"DOTArmor", 1}},
         {"BuyDOTArmor", {{"DOTArmor", 1}, {"cost", 65}}},
         {{"MO", 100}},
         none},
        {"a protocol found at the difficulty reached",
         none,
         {{"HighestDifficulty", 6}},
         {"grantItem", protocol(6)},
         none,
         none},
        {"a protocol found one level past it",
         none,
         {{"HighestDifficulty", 6}},
         {"grantItem", protocol(7)},
         none,
         none},
        {"the client version", none, none, {"SetVersion", {{"VersionValue", 163}}}, none, none},
        {"a run's gold",
         none,
         none,
         {"AddCurrency", {{"money", "GO"}, {"amount", 37}}},
         {{"GO", 37}},
         none},
        {"a skin's gold",
         {{"GO", 300}},
         none,
         {"SubCurrency", {{"money", "GO"}, {"amount", 300}}},
         none,
         none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        new_player(c.balances, c.statistics);
        // Read before the request and then overlaid with the expected changes, so a statistic
        // written unexpectedly fails the comparison. SetVersion, for one, must leave no statistic
        // behind.
        json statistics = snapshot().statistics;
        auto answer = call(c.request);
        EXPECT_EQ(answer.status, 200) << answer.body;
        // The answer lists all five codes even at zero, so the expectation starts from zeros and a
        // case names only what is left over.
        json currencies = {{"CC", 0}, {"MO", 0}, {"EN", 0}, {"SC", 0}, {"GO", 0}};
        for (const auto& [code, amount] : c.currencies.items())
            currencies[code] = amount;
        for (const auto& [name, value] : c.changed.items())
            statistics[name] = value;
        EXPECT_EQ(snapshot().currencies, currencies);
        EXPECT_EQ(snapshot().statistics, statistics);
    }
}

// Follows one protocol through its life, with the scrap balance as the record of what was charged
// and paid: 20 at first, 2 after the upgrade for 18, and 10 after the sale.
TEST_P(ServerFunctionChecksTest, ProtocolsAreUpgradedSoldAndEquippedAtTheSharedPrices) {
    new_player({{"SC", 20}}, {{"HighestDifficulty", 6}});
    ASSERT_EQ(call({"grantItem", protocol(6)}).status, 200);
    const std::string id = first_item();
    // Reads the inventory anew on every call. The item's custom data holds its numbers as text,
    // hence the comparison with "7".
    auto level = [&] { return snapshot().items[0]["custom_data"]["itemLevel"]; };

    EXPECT_EQ(call({"upgradeItem", {{"itemID", id}, {"itemLevel", 7}, {"itemPrice", 18}}}).status,
              200);
    EXPECT_EQ(level(), "7");
    EXPECT_EQ(snapshot().currencies["SC"], 2);
    // Clicked again before the list showed the new level: nothing more is bought.
    EXPECT_EQ(call({"upgradeItem", {{"itemID", id}, {"itemLevel", 7}, {"itemPrice", 18}}}).status,
              200);
    EXPECT_EQ(level(), "7");
    // The second click was answered 200 although 2 SC could not pay another 18, so the repeat is
    // recognized by the stored level and not charged.
    EXPECT_EQ(snapshot().currencies["SC"], 2);

    // The same id is given as the item to equip and the one to unequip. The item must still end up
    // in the new slot each time, so equipping has to win over unequipping.
    for (int slot : {6, 0, 1}) {
        EXPECT_EQ(
            call({"equipItem", {{"itemID", id}, {"unequipID", id}, {"itemSlot", slot}}}).status,
            200);
        EXPECT_EQ(snapshot().items[0]["custom_data"]["isEquipped"], std::to_string(slot));
    }
    // Sold from a list that still shows level 6: the stored level 7 is paid.
    EXPECT_EQ(call({"sellItem", {{"itemID", id}, {"itemPrice", 7}}}).status, 200);
    EXPECT_EQ(snapshot().items, json::array());
    // The request named 7, but 8 was paid on top of the 2 left: the stored level decides the
    // payment, not the price sent.
    EXPECT_EQ(snapshot().currencies["SC"], 10);
}

// Uses up one allowance after another on a single player: level money, videos, difficulty, items
// and gold. Each has to work although the ones before it are spent, which shows that they are
// counted separately. The order matters for the literals: the payout of 28 belongs to difficulty
// 10, which is raised only later in the test.
TEST_P(ServerFunctionChecksTest, EarningsStopAtTheirPaceAndResumeWithIt) {
    new_player(json::object(), {{"HighestDifficulty", 10}});
    // Two largest payouts (28 at difficulty 10) per level, a burst of levels at once.
    for (int i = 0; i < 2 * limits.level_burst; ++i)
        ASSERT_EQ(call({"AddMoney", {{"amount", 28}}}).status, 200) << i;
    // Holds the state with the burst fully paid; the refused payout must not add to it.
    const Snapshot paid = snapshot();
    auto refused = call({"AddMoney", {{"amount", 28}}});
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.code(), "earning_limit");
    EXPECT_EQ(snapshot(), paid);
    EXPECT_EQ(call({"AddMoney", {{"amount", 0}}}).status, 200) << "nothing paid, nothing used";

    for (int i = 0; i < limits.video_rewards_per_day; ++i)
        ASSERT_EQ(call({"BuyCyberCoins", {{"amount", 10}}}).status, 200) << i;
    EXPECT_EQ(call({"BuyCyberCoins", {{"amount", 10}}}).code(), "earning_limit");
    // Each video pays 10 CC, and the refused one adds nothing.
    EXPECT_EQ(snapshot().currencies["CC"], 10 * limits.video_rewards_per_day);

    // Climbs one level at a time, as a larger step would be refused as out of reach.
    for (int i = 0; i < limits.level_burst; ++i) {
        ASSERT_EQ(call({"UpdateHighestDifficulty", {{"HighestDifficulty", 11 + i}}}).status, 200)
            << i;
    }
    // 21 is just one past the 20 reached, so only the pace can refuse it. The literals 20 and 21
    // rest on a level_burst of 10, starting from difficulty 10; another default burst needs other
    // numbers here.
    EXPECT_EQ(call({"UpdateHighestDifficulty", {{"HighestDifficulty", 21}}}).code(),
              "earning_limit");
    EXPECT_EQ(snapshot().statistics["HighestDifficulty"], 20);

    // Equal protocols are stored as separate items, so the list grows by one with each grant and
    // its size gives the number accepted. Level 1 is well within reach, which leaves the pace as
    // the only reason for a refusal.
    for (int i = 0; i < limits.item_grant_burst; ++i)
        ASSERT_EQ(call({"grantItem", protocol(1)}).status, 200) << i;
    EXPECT_EQ(call({"grantItem", protocol(1)}).code(), "earning_limit");
    EXPECT_EQ(snapshot().items.size(), static_cast<size_t>(limits.item_grant_burst));

    // More gold than runs can earn is refused; a long run's at once is paid, then no more
    // until runs could have earned it.
    const Snapshot before_gold = snapshot();
    // The request is refused as a whole: no part of the amount up to the burst is paid.
    EXPECT_EQ(call({"AddCurrency", {{"money", "GO"}, {"amount", 2000000000}}}).code(),
              "earning_limit");
    EXPECT_EQ(snapshot(), before_gold);
    const json gold = {{"money", "GO"}, {"amount", limits.gold_burst}};
    // This succeeds after the refusal above, so a refused request uses up none of the allowance.
    // The full burst goes through in one request, and then even 1 more gold is too much.
    ASSERT_EQ(call({"AddCurrency", gold}).status, 200);
    EXPECT_EQ(call({"AddCurrency", {{"money", "GO"}, {"amount", 1}}}).code(), "earning_limit");
    EXPECT_EQ(snapshot().currencies["GO"], limits.gold_burst);
}

PRISMFALL_ON_EVERY_STORE(ServerFunctionChecksTest);

}  // namespace
}  // namespace server::testing
