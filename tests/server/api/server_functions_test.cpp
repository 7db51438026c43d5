#include <gtest/gtest.h>

#include "support/test_server.h"

namespace server::testing {
namespace {

using nlohmann::json;

class ServerFunctionsTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        if (!server) return;
        token = server->device_session("functions-" + std::string(GetParam()));
    }

    ApiResult call(const std::string& function, const json& params,
                   const httplib::Headers& extra = {}) {
        return server->client().call(token, function, params, extra);
    }
    void must(const std::string& function, const json& params) {
        auto answer = call(function, params);
        ASSERT_EQ(answer.status, 200) << function << " " << params << " -> " << answer.body;
    }
    json currencies() { return server->client().get("/v1/inventory", token).body["currencies"]; }
    json items() { return server->client().get("/v1/inventory", token).body["items"]; }
    json statistics() { return server->client().get("/v1/stats", token).body["statistics"]; }

    std::string token;
};

struct Step {
    std::string function;
    json params;
};

struct EffectCase {
    std::string name;
    std::vector<Step> before;
    Step call;
    int status;
    std::string code;  // error code when refused
    json currencies;   // the balances that must hold afterwards (others stay 0)
    json statistics;   // the whole statistics map afterwards
};

TEST_P(ServerFunctionsTest, EachFunctionHasItsEffectOrIsRefusedWithoutOne) {
    const int max = 2147483647;
    const std::vector<EffectCase> cases = {
        {"AddMoney", {}, {"AddMoney", {{"amount", 65}}}, 200, "", {{"MO", 65}}, json::object()},
        {"BuyCyberCoins",
         {},
         {"BuyCyberCoins", {{"amount", 30}}},
         200,
         "",
         {{"CC", 30}},
         json::object()},
        {"BuyEnergy",
         {{"BuyCyberCoins", {{"amount", 30}}}},
         {"BuyEnergy", {{"amount", 10}, {"cost", 20}}},
         200,
         "",
         {{"CC", 10}, {"EN", 10}},
         json::object()},
        {"BuyMoney",
         {{"BuyCyberCoins", {{"amount", 5}}}},
         {"BuyMoney", {{"amount", 100}, {"cost", 5}}},
         200,
         "",
         {{"MO", 100}},
         json::object()},
        {"BuyScrap",
         {{"BuyCyberCoins", {{"amount", 3}}}},
         {"BuyScrap", {{"amount", 7}, {"cost", 3}}},
         200,
         "",
         {{"SC", 7}},
         json::object()},
        {"BuyEnergy beyond the coins",
         {{"BuyCyberCoins", {{"amount", 30}}}},
         {"BuyEnergy", {{"amount", 10}, {"cost", 40}}},
         409,
         "insufficient_funds",
         {{"CC", 30}},
         json::object()},
        {"ConsumeCyberCoins all",
         {{"BuyCyberCoins", {{"amount", 30}}}},
         {"ConsumeCyberCoins", {{"amount", 30}}},
         200,
         "",
         json::object(),
         json::object()},
        {"ConsumeCyberCoins one too many",
         {{"BuyCyberCoins", {{"amount", 30}}}},
         {"ConsumeCyberCoins", {{"amount", 31}}},
         409,
         "insufficient_funds",
         {{"CC", 30}},
         json::object()},
        {"ConsumeEnergy of nothing",
         {},
         {"ConsumeEnergy", {{"amount", 5}}},
         409,
         "insufficient_funds",
         json::object(),
         json::object()},
        {"UpdateHighestDifficulty",
         {},
         {"UpdateHighestDifficulty", {{"HighestDifficulty", 7}}},
         200,
         "",
         json::object(),
         {{"HighestDifficulty", 7}}},
        {"BuyHealth",
         {{"AddMoney", {{"amount", 60}}}},
         {"BuyHealth", {{"MaxHealth", 3}, {"cost", 50}}},
         200,
         "",
         {{"MO", 10}},
         {{"MaxHealth", 3}}},
        {"BuyHealth too dear",
         {{"AddMoney", {{"amount", 40}}}},
         {"BuyHealth", {{"MaxHealth", 3}, {"cost", 50}}},
         409,
         "insufficient_funds",
         {{"MO", 40}},
         json::object()},
        {"BuyDamagePerBullet",
         {{"AddMoney", {{"amount", 9}}}},
         {"BuyDamagePerBullet", {{"DamagePerBullet", 2}, {"cost", 9}}},
         200,
         "",
         json::object(),
         {{"DamagePerBullet", 2}}},
        {"BuyArmor",
         {{"AddMoney", {{"amount", 20}}}},
         {"BuyArmor", {{"Armor", 4}, {"cost", 15}}},
         200,
         "",
         {{"MO", 5}},
         {{"Armor", 4}}},
        {"BuyDOTArmor",
         {{"AddMoney", {{"amount", 20}}}},
         {"BuyDOTArmor", {{"DOTArmor", 1}, {"cost", 0}}},
         200,
         "",
         {{"MO", 20}},
         {{"DOTArmor", 1}}},
        {"SetVersion",
         {},
         {"SetVersion", {{"VersionValue", 163}}},
         200,
         "",
         json::object(),
         json::object()},
        {"AddCurrency",
         {},
         {"AddCurrency", {{"money", "GO"}, {"amount", 50}}},
         200,
         "",
         {{"GO", 50}},
         json::object()},
        {"SubCurrency",
         {{"AddCurrency", {{"money", "GO"}, {"amount", 50}}}},
         {"SubCurrency", {{"money", "GO"}, {"amount", 20}}},
         200,
         "",
         {{"GO", 30}},
         json::object()},
        {"SubCurrency past zero",
         {{"AddCurrency", {{"money", "GO"}, {"amount", 50}}}},
         {"SubCurrency", {{"money", "GO"}, {"amount", 51}}},
         409,
         "insufficient_funds",
         {{"GO", 50}},
         json::object()},
        {"UpdatePlayerStats",
         {},
         {"UpdatePlayerStats", {{"playerHS", 990}, {"playerLevel", 4}, {"playerMoney", -3}}},
         200,
         "",
         json::object(),
         {{"HightScore", 990}, {"Level", 4}, {"Money", -3}}},
        {"a credit past int32",
         {{"BuyCyberCoins", {{"amount", max}}}},
         {"BuyCyberCoins", {{"amount", 1}}},
         409,
         "balance_overflow",
         {{"CC", max}},
         json::object()},
        {"a purchase whose credit would overflow takes nothing",
         {{"BuyCyberCoins", {{"amount", 30}}}, {"AddCurrency", {{"money", "EN"}, {"amount", max}}}},
         {"BuyEnergy", {{"amount", 1}, {"cost", 10}}},
         409,
         "balance_overflow",
         {{"CC", 30}, {"EN", max}},
         json::object()},
    };
    int player = 0;
    for (const auto& c : cases) {
        token = server->device_session("effects-" + std::to_string(player++));
        for (const auto& step : c.before)
            must(step.function, step.params);
        auto answer = call(c.call.function, c.call.params);
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body;
        EXPECT_EQ(answer.code(), c.code) << c.name;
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
    ASSERT_EQ(answer.status, 200);
    EXPECT_TRUE(answer.body["result"]["messageValue"].is_string());
    EXPECT_FALSE(answer.body["result"]["messageValue"].get<std::string>().empty());
}

TEST_P(ServerFunctionsTest, MalformedParametersAreRefusedNamingTheKey) {
    struct Case {
        std::string function;
        json body;
        std::string code;
        std::string key;
    };
    auto with = [](json params) { return json{{"params", params}, {"log_event", true}}; };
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
        auto answer = server->client().post("/v1/functions/" + c.function, c.body, token);
        EXPECT_EQ(answer.status, 400) << c.function << " " << c.body;
        EXPECT_EQ(answer.code(), c.code) << c.function << " " << c.body;
        EXPECT_TRUE(answer.body["error"]["details"].contains(c.key))
            << c.function << " " << c.body << " -> " << answer.body;
        if (c.key != "name") {
            EXPECT_NE(answer.body["error"]["message"].get<std::string>().find(c.key),
                      std::string::npos)
                << answer.body;
        }
    }
    EXPECT_EQ(currencies()["MO"], 0);
    EXPECT_EQ(items(), json::array());
}

TEST_P(ServerFunctionsTest, GrantedItemsKeepTheirCustomDataAndGrantOrder) {
    must("grantItem", {{"itemName", "Vigor"},
                       {"itemLevel", 3},
                       {"itemData", "007200010101"},
                       {"isEquipped", -1}});
    must("grantItem", {{"itemName", "Spark"},
                       {"itemLevel", 0},
                       {"itemData", "012100001001"},
                       {"isEquipped", -1}});
    must("grantItem",
         {{"itemName", "Ward"}, {"itemLevel", 1}, {"itemData", "000000000000"}, {"isEquipped", 2}});
    auto list = items();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]["custom_data"], (json{{"itemName", "Vigor"},
                                            {"itemLevel", "3"},
                                            {"itemData", "007200010101"},
                                            {"isEquipped", "-1"}}));
    EXPECT_EQ(list[1]["custom_data"]["itemData"], "012100001001");
    EXPECT_EQ(list[2]["custom_data"]["isEquipped"], "2");

    // Selling the middle one keeps the others in their order.
    must("sellItem", {{"itemID", list[1]["instance_id"]}, {"itemPrice", 4}});
    auto after = items();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0]["instance_id"], list[0]["instance_id"]);
    EXPECT_EQ(after[1]["instance_id"], list[2]["instance_id"]);
    EXPECT_EQ(currencies()["SC"], 4);
}

TEST_P(ServerFunctionsTest, UpgradingTakesScrapAndSetsTheLevel) {
    must(
        "grantItem",
        {{"itemName", "Vigor"}, {"itemLevel", 1}, {"itemData", "007200010101"}, {"isEquipped", 0}});
    must("AddCurrency", {{"money", "SC"}, {"amount", 10}});
    const std::string id = items()[0]["instance_id"];
    must("upgradeItem", {{"itemID", id}, {"itemLevel", 2}, {"itemPrice", 3}});
    EXPECT_EQ(items()[0]["custom_data"]["itemLevel"], "2");
    EXPECT_EQ(currencies()["SC"], 7);

    auto too_dear = call("upgradeItem", {{"itemID", id}, {"itemLevel", 3}, {"itemPrice", 8}});
    EXPECT_EQ(too_dear.status, 409);
    EXPECT_EQ(too_dear.code(), "insufficient_funds");
    EXPECT_EQ(items()[0]["custom_data"]["itemLevel"], "2");
    EXPECT_EQ(currencies()["SC"], 7);
}

TEST_P(ServerFunctionsTest, EquippingMovesTheSlotBetweenItems) {
    for (const char* name : {"First", "Second"}) {
        must("grantItem", {{"itemName", name},
                           {"itemLevel", 0},
                           {"itemData", "001000000000"},
                           {"isEquipped", -1}});
    }
    const std::string first = items()[0]["instance_id"];
    const std::string second = items()[1]["instance_id"];
    auto equipped = [&](int index) { return items()[index]["custom_data"]["isEquipped"]; };

    must("equipItem", {{"itemID", first}, {"unequipID", ""}, {"itemSlot", 2}});
    EXPECT_EQ(equipped(0), "2");
    must("equipItem", {{"itemID", second}, {"unequipID", first}, {"itemSlot", 2}});
    EXPECT_EQ(equipped(0), "0");
    EXPECT_EQ(equipped(1), "2");
    // Viewing a new item sends its own id twice with slot 0.
    must("equipItem", {{"itemID", second}, {"unequipID", second}, {"itemSlot", 0}});
    EXPECT_EQ(equipped(1), "0");
    must("equipItem", {{"itemID", first}, {"unequipID", first}, {"itemSlot", 3}});
    EXPECT_EQ(equipped(0), "3");
}

TEST_P(ServerFunctionsTest, AStaleItemToUnequipIsReportedAndATakenSlotRefused) {
    for (const char* name : {"First", "Second", "Third"}) {
        must("grantItem", {{"itemName", name},
                           {"itemLevel", 1},
                           {"itemData", "001000000000"},
                           {"isEquipped", 0}});
    }
    const std::string first = items()[0]["instance_id"];
    const std::string second = items()[1]["instance_id"];
    const std::string third = items()[2]["instance_id"];
    auto equipped = [&](int index) { return items()[index]["custom_data"]["isEquipped"]; };
    must("equipItem", {{"itemID", first}, {"unequipID", ""}, {"itemSlot", 1}});
    must("sellItem", {{"itemID", first}, {"itemPrice", 2}});

    // The game still shows the sold item in slot 1: the equip goes on and names it.
    auto answer = call("equipItem", {{"itemID", second}, {"unequipID", first}, {"itemSlot", 1}});
    ASSERT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(answer.body["result"]["staleUnequipID"], first) << answer.body;
    EXPECT_EQ(equipped(0), "1");

    // A slot that holds an item the caller did not name is refused, and nothing moves.
    for (const std::string& unequip : {std::string(), third}) {
        auto taken =
            call("equipItem", {{"itemID", third}, {"unequipID", unequip}, {"itemSlot", 1}});
        EXPECT_EQ(taken.status, 409) << taken.body;
        EXPECT_EQ(taken.code(), "slot_taken");
        EXPECT_EQ(equipped(0), "1");
        EXPECT_EQ(equipped(1), "0");
    }
    // Slot 0 is the collection: any number of items may be there.
    must("equipItem", {{"itemID", third}, {"unequipID", third}, {"itemSlot", 0}});
}

TEST_P(ServerFunctionsTest, AnotherPlayersItemIsRefusedAndStaysUntouched) {
    const std::string owner = server->device_session("owner");
    auto client = server->client();
    ASSERT_EQ(client
                  .call(owner, "grantItem",
                        {{"itemName", "Theirs"},
                         {"itemLevel", 1},
                         {"itemData", "007200010101"},
                         {"isEquipped", 1}})
                  .status,
              200);
    const std::string theirs = client.get("/v1/inventory", owner).body["items"][0]["instance_id"];
    must("grantItem",
         {{"itemName", "Mine"}, {"itemLevel", 1}, {"itemData", "007200010101"}, {"isEquipped", 1}});
    must("AddCurrency", {{"money", "SC"}, {"amount", 10}});
    const std::string mine = items()[0]["instance_id"];

    const std::vector<Step> attempts = {
        {"sellItem", {{"itemID", theirs}, {"itemPrice", 5}}},
        {"upgradeItem", {{"itemID", theirs}, {"itemLevel", 9}, {"itemPrice", 1}}},
        {"equipItem", {{"itemID", theirs}, {"unequipID", ""}, {"itemSlot", 4}}},
        {"sellItem", {{"itemID", "0000000000000000"}, {"itemPrice", 5}}},
    };
    for (const auto& attempt : attempts) {
        auto answer = call(attempt.function, attempt.params);
        EXPECT_EQ(answer.status, 404) << attempt.function << " " << attempt.params;
        EXPECT_EQ(answer.code(), "item_not_found");
    }
    EXPECT_EQ(client.get("/v1/inventory", owner).body["items"][0]["custom_data"],
              (json{{"itemName", "Theirs"},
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
    call("ConsumeEnergy", {{"amount", 1}});
    server->client().post("/v1/functions/AddMoney",
                          {{"params", {{"amount", 1}}}, {"log_event", false}}, token);
    auto db = open_database(server->database_url(), DatabaseOptions{});
    auto rows = with_read(*db, [&](Transaction& tx) {
        return tx.query(
            "SELECT function_name, parameters, outcome, created_at FROM event_log "
            "WHERE player_id = $1 ORDER BY seq",
            {server->player_of(token)});
    });
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text(0), "AddMoney");
    EXPECT_EQ(json::parse(rows[0].text(1)), (json{{"amount", 5}}));
    EXPECT_EQ(rows[0].text(2), "ok");
    EXPECT_GT(rows[0].integer(3), 0);
    EXPECT_EQ(rows[1].text(0), "ConsumeEnergy");
    EXPECT_EQ(rows[1].text(2).rfind("insufficient_funds", 0), 0u) << rows[1].text(2);
}

TEST_P(ServerFunctionsTest, AnIdempotencyKeyReturnsTheFirstAnswerInsteadOfRunningAgain) {
    const httplib::Headers key = {{"Idempotency-Key", "credit-1"}};
    auto first = call("AddMoney", {{"amount", 25}}, key);
    auto retry = call("AddMoney", {{"amount", 25}}, key);
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(retry.status, 200);
    EXPECT_EQ(retry.body, first.body);
    EXPECT_EQ(currencies()["MO"], 25);

    auto reused = call("AddMoney", {{"amount", 99}}, key);
    EXPECT_EQ(reused.status, 409);
    EXPECT_EQ(reused.code(), "idempotency_key_reused");

    // A refusal is repeated too, even once the funds are there.
    const httplib::Headers debit = {{"Idempotency-Key", "debit-1"}};
    EXPECT_EQ(call("ConsumeEnergy", {{"amount", 5}}, debit).code(), "insufficient_funds");
    must("AddCurrency", {{"money", "EN"}, {"amount", 5}});
    EXPECT_EQ(call("ConsumeEnergy", {{"amount", 5}}, debit).code(), "insufficient_funds");
    EXPECT_EQ(currencies()["EN"], 5);

    // Keys belong to one player.
    const std::string other = server->device_session("other-idem");
    EXPECT_EQ(server->client().call(other, "AddMoney", {{"amount", 1}}, key).status, 200);
    EXPECT_EQ(server->client().get("/v1/inventory", other).body["currencies"]["MO"], 1);

    auto bad = call("AddMoney", {{"amount", 1}}, {{"Idempotency-Key", std::string(129, 'k')}});
    EXPECT_EQ(bad.status, 400);
    EXPECT_TRUE(bad.body["error"]["details"].contains("Idempotency-Key"));
}

PRISMFALL_ON_EVERY_STORE(ServerFunctionsTest);

}  // namespace
}  // namespace server::testing
