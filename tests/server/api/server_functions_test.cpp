/*
 * Sends server functions through a test client as a signed-in player, then reads the inventory,
 * the statistics and in one test the event log to check both the answer and what was stored. The
 * fixture keeps the current player's session in `token`, and its helpers act for that player, so
 * assigning a new token switches players in mid-test. Starting balances and statistics come from
 * `seed_profile`, which takes the database URL and a player and so must run after the session
 * exists. Refusals are checked twice: for their status and code, and for leaving balances and
 * items as they were.
 */
#include <gtest/gtest.h>

#include "support/seed.h"
#include "support/test_server.h"

namespace server::testing {
namespace {

using nlohmann::json;

class ServerFunctionsTest : public StoreTest {
  protected:
    // The base class runs first because it provides `server`. A skip or failed assertion there
    // returns only from the base `SetUp`, so a null `server` has to be caught here before it is
    // used.
    void SetUp() override {
        StoreTest::SetUp();
        if (!server) return;
        // The test parameter is part of the device name, so runs with different parameters sign in
        // under different names.
        token = server->device_session("functions-" + std::string(GetParam()));
    }

    // Returns the answer unjudged, for tests that expect a refusal or look into the body. Calls
    // that merely prepare a state go through `must` instead.
    ApiResult call(const std::string& function, const json& params,
                   const httplib::Headers& extra = {}) {
        return server->client().call(token, function, params, extra);
    }
    // A failed ASSERT leaves only this helper, not the calling test: the failure is recorded and
    // the test's next line still runs. The message carries the function, parameters and body,
    // since the reported line is the same for every caller.
    void must(const std::string& function, const json& params) {
        auto answer = call(function, params);
        ASSERT_EQ(answer.status, 200) << function << " " << params << " -> " << answer.body;
    }
    // These three readers make a new request each time. A result kept in a variable is a snapshot
    // and does not follow later calls.
    json currencies() { return server->client().get("/v1/inventory", token).body["currencies"]; }
    json items() { return server->client().get("/v1/inventory", token).body["items"]; }
    json statistics() { return server->client().get("/v1/stats", token).body["statistics"]; }

    std::string token;
};

struct Step {
    std::string function;
    json params;
};

// One row of the table below: the state to seed, the call to make, and the answer and state
// expected after it.
struct EffectCase {
    std::string name;
    json balances;  // stored before the call
    json seeded;    // statistics stored before the call
    Step call;
    int status;
    std::string code;  // error code when refused
    json currencies;   // the balances that must hold afterwards (others stay 0)
    json statistics;   // the whole statistics map afterwards
};

// Runs each row for a player of its own, then compares the complete balances and statistics, so a
// side effect on a currency or statistic that the row does not mention fails too.
TEST_P(ServerFunctionsTest, EachFunctionHasItsEffectOrIsRefusedWithoutOne) {
    // The largest int32. Two rows start a balance here, so that any further credit to it must be
    // refused with `balance_overflow`.
    const int max = 2147483647;
    // An empty object, not null: the expected statistics are compared with it directly, and a null
    // would not equal an empty map.
    const json none = json::object();
    // Several rows sit on either side of a limit: 30 coins pay a cost of 30 and leave 0, while 29
    // are refused and stay 29. In the last row the 30 coins would cover the cost, but energy is
    // already at the maximum, so the debit must not remain when the credit fails.
    // `UpdatePlayerStats` stores its values under other names than its parameters, `playerHS` as
    // `HightScore`, and takes a negative amount such as -3.
    const std::vector<EffectCase> cases = {
        {"AddMoney", none, none, {"AddMoney", {{"amount", 65}}}, 200, "", {{"MO", 65}}, none},
        {"BuyCyberCoins",
         none,
         none,
         {"BuyCyberCoins", {{"amount", 10}}},
         200,
         "",
         {{"CC", 10}},
         none},
        {"BuyEnergy",
         {{"CC", 40}},
         none,
         {"BuyEnergy", {{"amount", 5}, {"cost", 30}}},
         200,
         "",
         {{"CC", 10}, {"EN", 5}},
         none},
        {"BuyMoney",
         {{"CC", 30}},
         none,
         {"BuyMoney", {{"amount", 650}, {"cost", 30}}},
         200,
         "",
         {{"MO", 650}},
         none},
        {"BuyScrap",
         {{"CC", 30}},
         none,
         {"BuyScrap", {{"amount", 4}, {"cost", 30}}},
         200,
         "",
         {{"SC", 4}},
         none},
        {"BuyEnergy beyond the coins",
         {{"CC", 29}},
         none,
         {"BuyEnergy", {{"amount", 5}, {"cost", 30}}},
         409,
         "insufficient_funds",
         {{"CC", 29}},
         none},
        {"ConsumeCyberCoins all",
         {{"CC", 30}},
         none,
         {"ConsumeCyberCoins", {{"amount", 30}}},
         200,
         "",
         none,
         none},
        {"ConsumeCyberCoins one too many",
         {{"CC", 30}},
         none,
         {"ConsumeCyberCoins", {{"amount", 31}}},
         409,
         "insufficient_funds",
         {{"CC", 30}},
         none},
        {"ConsumeEnergy of nothing",
         none,
         none,
         {"ConsumeEnergy", {{"amount", 5}}},
         409,
         "insufficient_funds",
         none,
         none},
        {"UpdateHighestDifficulty",
         none,
         {{"HighestDifficulty", 6}},
         {"UpdateHighestDifficulty", {{"HighestDifficulty", 7}}},
         200,
         "",
         none,
         {{"HighestDifficulty", 7}}},
        {"BuyHealth",
         {{"MO", 100}},
         {{"MaxHealth", 2}},
         {"BuyHealth", {{"MaxHealth", 3}, {"cost", 75}}},
         200,
         "",
         {{"MO", 25}},
         {{"MaxHealth", 3}}},
        {"BuyHealth too dear",
         {{"MO", 74}},
         {{"MaxHealth", 2}},
         {"BuyHealth", {{"MaxHealth", 3}, {"cost", 75}}},
         409,
         "insufficient_funds",
         {{"MO", 74}},
         {{"MaxHealth", 2}}},
        {"BuyDamagePerBullet",
         {{"MO", 70}},
         {{"DamagePerBullet", 1}},
         {"BuyDamagePerBullet", {{"DamagePerBullet", 2}, {"cost", 70}}},
         200,
         "",
         none,
         {{"DamagePerBullet", 2}}},
        {"BuyArmor",
         {{"MO", 100}},
         {{"Armor", 3}},
         {"BuyArmor", {{"Armor", 4}, {"cost", 85}}},
         200,
         "",
         {{"MO", 15}},
         {{"Armor", 4}}},
        {"BuyDOTArmor",
         {{"MO", 65}},
         none,
         {"BuyDOTArmor", {{"DOTArmor", 1}, {"cost", 65}}},
         200,
         "",
         none,
         {{"DOTArmor", 1}}},
        {"SetVersion", none, none, {"SetVersion", {{"VersionValue", 163}}}, 200, "", none, none},
        {"AddCurrency",
         none,
         none,
         {"AddCurrency", {{"money", "GO"}, {"amount", 40}}},
         200,
         "",
         {{"GO", 40}},
         none},
        {"SubCurrency",
         {{"GO", 50}},
         none,
         {"SubCurrency", {{"money", "GO"}, {"amount", 20}}},
         200,
         "",
         {{"GO", 30}},
         none},
        {"SubCurrency past zero",
         {{"GO", 50}},
         none,
         {"SubCurrency", {{"money", "GO"}, {"amount", 51}}},
         409,
         "insufficient_funds",
         {{"GO", 50}},
         none},
        {"UpdatePlayerStats",
         none,
         none,
         {"UpdatePlayerStats", {{"playerHS", 990}, {"playerLevel", 4}, {"playerMoney", -3}}},
         200,
         "",
         none,
         {{"HightScore", 990}, {"Level", 4}, {"Money", -3}}},
        {"a credit past int32",
         {{"CC", max}},
         none,
         {"BuyCyberCoins", {{"amount", 1}}},
         409,
         "balance_overflow",
         {{"CC", max}},
         none},
        {"a purchase whose credit would overflow takes nothing",
         {{"CC", 30}, {"EN", max}},
         none,
         {"BuyEnergy", {{"amount", 5}, {"cost", 30}}},
         409,
         "balance_overflow",
         {{"CC", 30}, {"EN", max}},
         none},
    };
    int player = 0;
    for (const auto& c : cases) {
        // A new session per row, `effects-0`, `effects-1` and so on, keeps one row's balances out
        // of the next. The token must be replaced before seeding, because the player to seed is
        // looked up from it.
        token = server->device_session("effects-" + std::to_string(player++));
        seed_profile(server->database_url(), server->player_of(token), c.balances, c.seeded);
        auto answer = call(c.call.function, c.call.params);
        // EXPECT rather than ASSERT, so one failing row does not hide the results of the rows
        // after it. The row's name tells which one failed.
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body;
        EXPECT_EQ(answer.code(), c.code) << c.name;
        // The inventory reports all five currencies, including those at zero, so the row's amounts
        // are laid over a zeroed set. For `BuyEnergy` with 40 coins and a cost of 30, this gives
        // CC 10, EN 5 and 0 for MO, SC and GO.
        json expected = {{"CC", 0}, {"MO", 0}, {"EN", 0}, {"SC", 0}, {"GO", 0}};
        for (const auto& [code, amount] : c.currencies.items())
            expected[code] = amount;
        EXPECT_EQ(currencies(), expected) << c.name;
        EXPECT_EQ(statistics(), c.statistics) << c.name;
    }
}

TEST_P(ServerFunctionsTest, UpdatePlayerStatsAnswersAMessage) {
    auto answer =
        call("UpdatePlayerStats", {{"playerHS", 1}, {"playerLevel", 2}, {"playerMoney", 3}});
    // Stops here on a refusal, since the lines below reach into a `result`. The wording of the
    // message is left open; it only has to be a string with something in it.
    ASSERT_EQ(answer.status, 200);
    EXPECT_TRUE(answer.body["result"]["messageValue"].is_string());
    EXPECT_FALSE(answer.body["result"]["messageValue"].get<std::string>().empty());
}

TEST_P(ServerFunctionsTest, MalformedParametersAreRefusedNamingTheKey) {
    // Holds the whole request body rather than just the parameters, so that a row can also malform
    // `params` or `log_event` themselves.
    struct Case {
        std::string function;
        json body;
        std::string code;
        std::string key;
    };
    // Wraps parameters in an otherwise valid body, leaving the parameters or the function name as
    // the only thing to refuse.
    auto with = [](json params) { return json{{"params", params}, {"log_event", true}}; };
    // The integer rows step just outside int32: 2147483648 is one above the largest value and
    // -2147483649 one below the smallest. Numbers in strings are not converted, and fractions are
    // not rounded. The `itemData` rows fail for being 5 digits long, for a letter in the twelfth
    // place and for being 13 digits long, against the twelve digits used by the grants elsewhere.
    // `unequipID` must be present even though it may be empty, and `addmoney` shows that function
    // names are case-sensitive.
    const std::vector<Case> cases = {
        {"AddMoney", with(json::object()), "invalid_request", "amount"},
        {"AddMoney", with({{"amount", "5"}}), "invalid_request", "amount"},
        {"AddMoney", with({{"amount", 5.5}}), "invalid_request", "amount"},
        {"AddMoney", with({{"amount", -1}}), "invalid_request", "amount"},
        {"AddMoney", with({{"amount", 2147483648LL}}), "invalid_request", "amount"},
        {"AddMoney", with({{"amount", 1e20}}), "invalid_request", "amount"},
        {"AddMoney", with({{"amount", nullptr}}), "invalid_request", "amount"},
        {"BuyEnergy", with({{"amount", 1}}), "invalid_request", "cost"},
        {"BuyEnergy", with({{"amount", 1}, {"cost", -20}}), "invalid_request", "cost"},
        {"UpdateHighestDifficulty", with({{"HighestDifficulty", -2147483649LL}}), "invalid_request",
         "HighestDifficulty"},
        {"grantItem",
         with({{"itemName", "Vigor"}, {"itemLevel", 1}, {"itemData", "12345"}, {"isEquipped", -1}}),
         "invalid_request", "itemData"},
        {"grantItem",
         with({{"itemName", "Vigor"},
               {"itemLevel", 1},
               {"itemData", "00720001010a"},
               {"isEquipped", -1}}),
         "invalid_request", "itemData"},
        {"grantItem",
         with({{"itemName", "Vigor"},
               {"itemLevel", 1},
               {"itemData", "0072000101011"},
               {"isEquipped", -1}}),
         "invalid_request", "itemData"},
        {"grantItem",
         with({{"itemName", "Vigor"},
               {"itemLevel", "3"},
               {"itemData", "007200010101"},
               {"isEquipped", -1}}),
         "invalid_request", "itemLevel"},
        {"grantItem", with({{"itemLevel", 1}, {"itemData", "007200010101"}, {"isEquipped", -1}}),
         "invalid_request", "itemName"},
        {"equipItem", with({{"itemID", "X"}, {"itemSlot", 1}}), "invalid_request", "unequipID"},
        {"AddCurrency", with({{"money", "XX"}, {"amount", 1}}), "invalid_request", "money"},
        {"AddCurrency", with({{"money", 5}, {"amount", 1}}), "invalid_request", "money"},
        {"AddMoney",
         {{"params", json::array({1})}, {"log_event", true}},
         "invalid_request",
         "params"},
        {"AddMoney",
         {{"params", {{"amount", 1}}}, {"log_event", "yes"}},
         "invalid_request",
         "log_event"},
        {"StealMoney", with({{"amount", 1}}), "unknown_function", "name"},
        {"addmoney", with({{"amount", 1}}), "unknown_function", "name"},
    };
    for (const auto& c : cases) {
        // Posts directly because `call` takes only parameters and could not send a malformed body.
        auto answer = server->client().post("/v1/functions/" + c.function, c.body, token);
        EXPECT_EQ(answer.status, 400) << c.function << " " << c.body;
        EXPECT_EQ(answer.code(), c.code) << c.function << " " << c.body;
        EXPECT_TRUE(answer.body["error"]["details"].contains(c.key))
            << c.function << " " << c.body << " -> " << answer.body;
        // For an unknown function the detail key is `name`, and the message is not required to
        // contain that word. In the other rows the message itself must mention the offending key.
        if (c.key != "name") {
            EXPECT_NE(answer.body["error"]["message"].get<std::string>().find(c.key),
                      std::string::npos)
                << answer.body;
        }
    }
    // Several refused bodies hold a usable amount, such as 1 beside a bad `log_event`. A balance
    // still at 0 shows that none of them was carried out before the refusal.
    EXPECT_EQ(currencies()["MO"], 0);
    EXPECT_EQ(items(), json::array());
}

// Protocols as drops roll them, named by their stats.
json protocol(const std::string& name, int level, const std::string& data) {
    // `isEquipped` -1 is what an item carries until it is first equipped, distinct from slot 0.
    // Level and slot are sent as integers here but come back from the inventory as strings.
    return {{"itemName", name}, {"itemLevel", level}, {"itemData", data}, {"isEquipped", -1}};
}
// The ordinary item for tests that need just any item. Granting it repeatedly gives separate items
// with their own instance ids.
const json stable_longetivity = protocol("Stable Longetivity Protocol", 1, "007200010101");

TEST_P(ServerFunctionsTest, GrantedItemsKeepTheirCustomDataAndGrantOrder) {
    seed_profile(server->database_url(), server->player_of(token), json::object(),
                 {{"HighestDifficulty", 3}});
    must("grantItem", protocol("Stable Longetivity Protocol", 3, "007200010101"));
    must("grantItem", protocol("Improved Longetivity Protocol", 1, "011100001001"));
    must("grantItem", protocol("Immunity Protocol", 4, "000000100000"));
    auto list = items();
    ASSERT_EQ(list.size(), 3u);
    // Compares the complete custom data: no key may be added or lost, and the integers 3 and -1
    // return as the strings "3" and "-1".
    EXPECT_EQ(list[0]["custom_data"], (json{{"itemName", "Stable Longetivity Protocol"},
                                            {"itemLevel", "3"},
                                            {"itemData", "007200010101"},
                                            {"isEquipped", "-1"}}));
    EXPECT_EQ(list[1]["custom_data"]["itemData"], "011100001001");
    EXPECT_EQ(list[2]["custom_data"]["itemLevel"], "4");

    // Selling the middle one keeps the others in their order.
    must("sellItem", {{"itemID", list[1]["instance_id"]}, {"itemPrice", 2}});
    auto after = items();
    ASSERT_EQ(after.size(), 2u);
    // `list` still holds the three items from before the sale, so its first and third ids can be
    // matched against the two that remain.
    EXPECT_EQ(after[0]["instance_id"], list[0]["instance_id"]);
    EXPECT_EQ(after[1]["instance_id"], list[2]["instance_id"]);
    // The sale credits its `itemPrice` as scrap: 0 + 2 = 2.
    EXPECT_EQ(currencies()["SC"], 2);
}

TEST_P(ServerFunctionsTest, UpgradingTakesScrapAndSetsTheLevel) {
    must("grantItem", stable_longetivity);
    // Seeding balances after the grant leaves the item in place; the next line reads its id.
    seed_profile(server->database_url(), server->player_of(token), {{"SC", 5}});
    const std::string id = items()[0]["instance_id"];
    must("upgradeItem", {{"itemID", id}, {"itemLevel", 2}, {"itemPrice", 3}});
    EXPECT_EQ(items()[0]["custom_data"]["itemLevel"], "2");
    // 5 scrap less the price of 3 leaves 2, which the refused upgrade below then cannot stretch to
    // 6.
    EXPECT_EQ(currencies()["SC"], 2);

    auto too_dear = call("upgradeItem", {{"itemID", id}, {"itemLevel", 3}, {"itemPrice", 6}});
    EXPECT_EQ(too_dear.status, 409);
    EXPECT_EQ(too_dear.code(), "insufficient_funds");
    // The level and the scrap must both be unchanged: neither half of a refused upgrade may stick.
    EXPECT_EQ(items()[0]["custom_data"]["itemLevel"], "2");
    EXPECT_EQ(currencies()["SC"], 2);
}

TEST_P(ServerFunctionsTest, EquippingMovesTheSlotBetweenItems) {
    for (int i = 0; i < 2; ++i)
        must("grantItem", stable_longetivity);
    const std::string first = items()[0]["instance_id"];
    const std::string second = items()[1]["instance_id"];
    // Reads the inventory anew on each call. The index follows grant order, which equipping does
    // not alter, so 0 stays the first item throughout.
    auto equipped = [&](int index) { return items()[index]["custom_data"]["isEquipped"]; };

    must("equipItem", {{"itemID", first}, {"unequipID", ""}, {"itemSlot", 2}});
    EXPECT_EQ(equipped(0), "2");
    must("equipItem", {{"itemID", second}, {"unequipID", first}, {"itemSlot", 2}});
    // The displaced item goes to slot 0, not back to the -1 it was granted with.
    EXPECT_EQ(equipped(0), "0");
    EXPECT_EQ(equipped(1), "2");
    // Viewing a new item sends its own id twice with slot 0.
    must("equipItem", {{"itemID", second}, {"unequipID", second}, {"itemSlot", 0}});
    EXPECT_EQ(equipped(1), "0");
    // With one id in both roles, the requested slot has to win. Were the unequip applied last, the
    // item would end in slot 0 instead of 3.
    must("equipItem", {{"itemID", first}, {"unequipID", first}, {"itemSlot", 3}});
    EXPECT_EQ(equipped(0), "3");
}

TEST_P(ServerFunctionsTest, AStaleItemToUnequipIsReportedAndATakenSlotRefused) {
    for (int i = 0; i < 3; ++i)
        must("grantItem", stable_longetivity);
    const std::string first = items()[0]["instance_id"];
    const std::string second = items()[1]["instance_id"];
    const std::string third = items()[2]["instance_id"];
    // Indexes count the items still owned: once the first is sold below, 0 means the second item
    // and 1 the third.
    auto equipped = [&](int index) { return items()[index]["custom_data"]["isEquipped"]; };
    must("equipItem", {{"itemID", first}, {"unequipID", ""}, {"itemSlot", 1}});
    must("sellItem", {{"itemID", first}, {"itemPrice", 2}});

    // The game still shows the sold item in slot 1: the equip goes on and names it.
    auto answer = call("equipItem", {{"itemID", second}, {"unequipID", first}, {"itemSlot", 1}});
    ASSERT_EQ(answer.status, 200) << answer.body;
    // The missing item does not fail the call; its id is handed back so that the caller can tell
    // its view was out of date.
    EXPECT_EQ(answer.body["result"]["staleUnequipID"], first) << answer.body;
    EXPECT_EQ(equipped(0), "1");

    // A slot that holds an item the caller did not name is refused, and nothing moves.
    for (const std::string& unequip : {std::string(), third}) {
        auto taken =
            call("equipItem", {{"itemID", third}, {"unequipID", unequip}, {"itemSlot", 1}});
        EXPECT_EQ(taken.status, 409) << taken.body;
        EXPECT_EQ(taken.code(), "slot_taken");
        EXPECT_EQ(equipped(0), "1");
        // The third item keeps its -1 from the grant, so the refusal did not move it to slot 0
        // either.
        EXPECT_EQ(equipped(1), "-1");
    }
    // Slot 0 is the collection: any number of items may be there.
    must("equipItem", {{"itemID", third}, {"unequipID", third}, {"itemSlot", 0}});
}

TEST_P(ServerFunctionsTest, AnotherPlayersItemIsRefusedAndStaysUntouched) {
    const std::string owner = server->device_session("owner");
    auto client = server->client();
    ASSERT_EQ(client.call(owner, "grantItem", stable_longetivity).status, 200);
    const std::string theirs = client.get("/v1/inventory", owner).body["items"][0]["instance_id"];
    ASSERT_EQ(
        client.call(owner, "equipItem", {{"itemID", theirs}, {"unequipID", ""}, {"itemSlot", 1}})
            .status,
        200);
    must("grantItem", stable_longetivity);
    const std::string mine = items()[0]["instance_id"];
    // Both players have an item in slot 1 at this point: slots are counted per player, so this
    // does not clash with the owner's.
    must("equipItem", {{"itemID", mine}, {"unequipID", ""}, {"itemSlot", 1}});
    // Ten scrap covers the upgrade price of 3 below, so a shortage of funds cannot be the reason
    // for that refusal.
    seed_profile(server->database_url(), server->player_of(token), {{"SC", 10}});

    // The first three attempts name an item that exists but belongs to the other player; the last
    // uses an id nobody was granted. Both get the same answer, so a caller cannot tell them apart.
    // Slot 4 is free, which rules out `slot_taken` for the equip.
    const std::vector<Step> attempts = {
        {"sellItem", {{"itemID", theirs}, {"itemPrice", 2}}},
        {"upgradeItem", {{"itemID", theirs}, {"itemLevel", 2}, {"itemPrice", 3}}},
        {"equipItem", {{"itemID", theirs}, {"unequipID", ""}, {"itemSlot", 4}}},
        {"sellItem", {{"itemID", "0000000000000000"}, {"itemPrice", 2}}},
    };
    for (const auto& attempt : attempts) {
        auto answer = call(attempt.function, attempt.params);
        EXPECT_EQ(answer.status, 404) << attempt.function << " " << attempt.params;
        EXPECT_EQ(answer.code(), "item_not_found");
    }
    // Read with the owner's token and compared in full, so a changed level or slot would show.
    EXPECT_EQ(client.get("/v1/inventory", owner).body["items"][0]["custom_data"],
              (json{{"itemName", "Stable Longetivity Protocol"},
                    {"itemLevel", "1"},
                    {"itemData", "007200010101"},
                    {"isEquipped", "1"}}));
    EXPECT_EQ(items()[0]["custom_data"]["isEquipped"], "1");
    EXPECT_EQ(currencies()["SC"], 10);

    // Naming another player's item to unequip leaves it as it is.
    auto stale = call("equipItem", {{"itemID", mine}, {"unequipID", theirs}, {"itemSlot", 4}});
    EXPECT_EQ(stale.status, 200) << stale.body;
    EXPECT_EQ(client.get("/v1/inventory", owner).body["items"][0]["custom_data"]["isEquipped"],
              "1");
}

TEST_P(ServerFunctionsTest, RunsAreWrittenToTheEventLogWithTheirOutcome) {
    must("AddMoney", {{"amount", 5}});
    // Refused because the player has no energy. It goes through `call`, as `must` would report the
    // refusal as a failure.
    call("ConsumeEnergy", {{"amount", 1}});
    // Posted directly in order to set `log_event` to false, which `call` has no argument for.
    server->client().post("/v1/functions/AddMoney",
                          {{"params", {{"amount", 1}}}, {"log_event", false}}, token);
    auto db = open_database(server->database_url(), DatabaseOptions{});
    // Reads the log table itself, limited to this player and ordered by `seq`, so that the row
    // indexes below match the order of the three calls.
    auto rows = with_read(*db, [&](Transaction& tx) {
        return tx.query(
            "SELECT function_name, parameters, outcome, created_at FROM event_log "
            "WHERE player_id = $1 ORDER BY seq",
            {server->player_of(token)});
    });
    // A run asking to stay out of the log is logged all the same.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].text(0), "AddMoney");
    EXPECT_EQ(json::parse(rows[0].text(1)), (json{{"amount", 5}}));
    EXPECT_EQ(rows[0].text(2), "ok");
    EXPECT_GT(rows[0].integer(3), 0);
    EXPECT_EQ(rows[1].text(0), "ConsumeEnergy");
    // `rfind` with position 0 succeeds only at the very start, making this a prefix test: the
    // outcome must begin with the code and may carry more text after it.
    EXPECT_EQ(rows[1].text(2).rfind("insufficient_funds", 0), 0u) << rows[1].text(2);
    EXPECT_EQ(json::parse(rows[2].text(1)), (json{{"amount", 1}}));
    EXPECT_EQ(rows[2].text(2), "ok");
}

TEST_P(ServerFunctionsTest, AnIdempotencyKeyReturnsTheFirstAnswerInsteadOfRunningAgain) {
    const httplib::Headers key = {{"Idempotency-Key", "credit-1"}};
    auto first = call("AddMoney", {{"amount", 25}}, key);
    // Same player, key and parameters, so the stored answer is replayed. The balance stays at 25
    // instead of reaching 50.
    auto retry = call("AddMoney", {{"amount", 25}}, key);
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(retry.status, 200);
    EXPECT_EQ(retry.body, first.body);
    EXPECT_EQ(currencies()["MO"], 25);

    // The same key with other parameters is neither replayed nor run; it is refused as a conflict.
    auto reused = call("AddMoney", {{"amount", 99}}, key);
    EXPECT_EQ(reused.status, 409);
    EXPECT_EQ(reused.code(), "idempotency_key_reused");

    // A refusal is repeated too, even once the funds are there.
    const httplib::Headers debit = {{"Idempotency-Key", "debit-1"}};
    EXPECT_EQ(call("ConsumeEnergy", {{"amount", 5}}, debit).code(), "insufficient_funds");
    seed_profile(server->database_url(), server->player_of(token), {{"EN", 5}});
    // Run afresh, this debit would now succeed and leave 0 energy. The repeated refusal and the
    // untouched balance of 5 show that the stored answer was used.
    EXPECT_EQ(call("ConsumeEnergy", {{"amount", 5}}, debit).code(), "insufficient_funds");
    EXPECT_EQ(currencies()["EN"], 5);

    // An expired key is forgotten, also by a run that is then refused.
    auto db = open_database(server->database_url(), DatabaseOptions{});
    // Moves the creation time of all this player's keys far into the past, so that they count as
    // expired without waiting.
    with_write(*db, [&](Transaction& tx) {
        tx.execute("UPDATE idempotency_keys SET created_at = 1 WHERE player_id = $1",
                   {server->player_of(token)});
    });
    // Asks for 6 where the key was first used with 5. A remembered key would give
    // `idempotency_key_reused`, so `insufficient_funds` proves a new run, with 5 energy against 6.
    auto refused = call("ConsumeEnergy", {{"amount", 6}}, debit);
    EXPECT_EQ(refused.code(), "insufficient_funds") << refused.body;
    auto credited = call("AddMoney", {{"amount", 40}}, key);
    EXPECT_EQ(credited.status, 200) << credited.body;
    // The expired key let the second credit through: 25 + 40 = 65.
    EXPECT_EQ(currencies()["MO"], 65);

    // Keys belong to one player.
    const std::string other = server->device_session("other-idem");
    // The other player sends a key the first player has just used with 40, yet gets a run of its
    // own and a balance of 1.
    EXPECT_EQ(server->client().call(other, "AddMoney", {{"amount", 1}}, key).status, 200);
    EXPECT_EQ(server->client().get("/v1/inventory", other).body["currencies"]["MO"], 1);

    // A key of 129 characters is too long and is refused as a malformed request, with the header
    // named in the details like a bad parameter.
    auto bad = call("AddMoney", {{"amount", 1}}, {{"Idempotency-Key", std::string(129, 'k')}});
    EXPECT_EQ(bad.status, 400);
    EXPECT_TRUE(bad.body["error"]["details"].contains("Idempotency-Key"));
}

// Tests written with `TEST_P` do not run until their suite is instantiated with parameters, so the
// suite depends on this line.
PRISMFALL_ON_EVERY_STORE(ServerFunctionsTest);

}  // namespace
}  // namespace server::testing
