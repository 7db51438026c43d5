/*
 * Exercises the routes that read and write a player's statistics, user data and inventory. Each
 * test opens device sessions of its own, writes through the HTTP client and reads back through the
 * same API, so a refused write is also seen to leave the earlier state in place. The test of the
 * answers' exact bytes seeds the database directly and reads with a plain HTTP client instead.
 */
#include <gtest/gtest.h>

#include "support/seed.h"
#include "support/test_server.h"

namespace server::testing {
namespace {

using nlohmann::json;

class ProfileTest : public StoreTest {};

// Empty state is still spelled out: the five currency codes are present with 0, the collections
// are empty rather than missing, and data_version starts at 0 before the first write.
TEST_P(ProfileTest, ANewPlayerHasNoStatisticsNoDataAndZeroBalances) {
    const std::string token = server->device_session("fresh");
    auto client = server->client();
    EXPECT_EQ(client.get("/v1/stats", token).body, (json{{"statistics", json::object()}}));
    EXPECT_EQ(client.get("/v1/user-data", token).body,
              (json{{"data", json::object()}, {"data_version", 0}}));
    EXPECT_EQ(client.get("/v1/inventory", token).body,
              (json{{"items", json::array()},
                    {"currencies", {{"CC", 0}, {"MO", 0}, {"EN", 0}, {"SC", 0}, {"GO", 0}}}}));
}

TEST_P(ProfileTest, StatisticsAreWrittenOneAtATimeAndReadTogether) {
    const std::string token = server->device_session("stats");
    auto client = server->client();
    auto written = client.put("/v1/stats/HightScore", {{"value", 120}}, token);
    ASSERT_EQ(written.status, 200) << written.body;
    EXPECT_EQ(written.body, (json{{"name", "HightScore"}, {"value", 120}}));
    client.put("/v1/stats/Level", {{"value", -4}}, token);
    // The largest signed 32-bit value is still accepted and replaces the 120 written before; one
    // more is refused below.
    client.put("/v1/stats/HightScore", {{"value", 2147483647}}, token);
    EXPECT_EQ(client.get("/v1/stats", token).body["statistics"],
              (json{{"HightScore", 2147483647}, {"Level", -4}}));

    struct Bad {
        std::string path;
        json body;
        std::string field;
    };
    // Numbers are not converted: text, a fraction and a missing value are refused like one out of
    // range. In the last case the value is fine but the path decodes to "bad name", so the error
    // is filed under "name".
    const std::vector<Bad> refused = {
        {"/v1/stats/HightScore", {{"value", 2147483648LL}}, "value"},
        {"/v1/stats/HightScore", {{"value", "12"}}, "value"},
        {"/v1/stats/HightScore", {{"value", 1.5}}, "value"},
        {"/v1/stats/HightScore", json::object(), "value"},
        {"/v1/stats/bad%20name", {{"value", 1}}, "name"},
    };
    for (const auto& bad : refused) {
        auto answer = client.put(bad.path, bad.body, token);
        EXPECT_EQ(answer.status, 400) << bad.path << " " << bad.body;
        EXPECT_TRUE(answer.body["error"]["details"].contains(bad.field)) << answer.body;
    }
    EXPECT_EQ(client.get("/v1/stats", token).body["statistics"]["HightScore"], 2147483647);
}

TEST_P(ProfileTest, ProfileStatisticsAreWrittenOnlyByTheirServerFunctions) {
    const std::string token = server->device_session("reserved");
    auto client = server->client();
    // Each statistic is paired with the server function that writes it. The 403 message has to
    // contain that function's name, which tells the caller what to use instead.
    const std::pair<const char*, const char*> reserved[] = {
        {"HighestDifficulty", "UpdateHighestDifficulty"},
        {"MaxHealth", "BuyHealth"},
        {"DamagePerBullet", "BuyDamagePerBullet"},
        {"Armor", "BuyArmor"},
        {"DOTArmor", "BuyDOTArmor"},
    };
    for (const auto& [name, function] : reserved) {
        auto answer = client.put(std::string("/v1/stats/") + name, {{"value", 50}}, token);
        EXPECT_EQ(answer.status, 403) << name;
        EXPECT_EQ(answer.code(), "statistic_reserved") << name;
        EXPECT_NE(answer.body["error"]["message"].get<std::string>().find(function),
                  std::string::npos)
            << answer.body;
    }
    EXPECT_EQ(client.get("/v1/stats", token).body["statistics"], json::object());
}

// The version counts writes, not keys: the first write sets two keys and gives version 1, the
// second replaces one and removes the other with null and gives version 2.
TEST_P(ProfileTest, UserDataWritesSetAndRemoveKeysAndCountVersions) {
    const std::string token = server->device_session("data");
    auto client = server->client();
    auto first = client.put("/v1/user-data", {{"data", {{"look", "1001"}, {"note", "hi"}}}}, token);
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(first.body, (json{{"data_version", 1}}));
    auto second =
        client.put("/v1/user-data", {{"data", {{"look", "1111"}, {"note", nullptr}}}}, token);
    EXPECT_EQ(second.body, (json{{"data_version", 2}}));
    EXPECT_EQ(client.get("/v1/user-data", token).body,
              (json{{"data", {{"look", "1111"}}}, {"data_version", 2}}));

    // Another player's data is separate.
    const std::string other = server->device_session("data-other");
    EXPECT_EQ(client.get("/v1/user-data", other).body["data"], json::object());

    // 51 keys in a single write are refused as an invalid request with 400, unlike a write that
    // would take the stored total past the player's limit, which answers 409.
    json too_many = json::object();
    for (int i = 0; i < 51; ++i)
        too_many["k" + std::to_string(i)] = "v";
    // In order: no data member, data that is not an object, a value that is a number, a value of
    // 10001 characters, a key of 65 and too many keys. Only text, or null to remove a key, is
    // taken as a value.
    const std::vector<json> refused = {
        json::object(),
        {{"data", "look"}},
        {{"data", {{"look", 1001}}}},
        {{"data", {{"look", std::string(10'001, '1')}}}},
        {{"data", {{std::string(65, 'k'), "v"}}}},
        {{"data", too_many}},
    };
    for (const auto& body : refused) {
        auto answer = client.put("/v1/user-data", body, token);
        EXPECT_EQ(answer.status, 400) << body.dump().substr(0, 80);
        EXPECT_EQ(answer.code(), "invalid_request");
    }
    // Still the version of the second write, so none of the refused bodies was counted.
    EXPECT_EQ(client.get("/v1/user-data", token).body["data_version"], 2);
}

TEST_P(ProfileTest, TextsHoldingANulCharacterAreRefusedAliveOnEveryStore) {
    const std::string token = server->device_session("nul");
    auto client = server->client();
    // The NUL is appended as a single character. Written inside one literal it would end the text
    // when the literal is converted to std::string, and the test would send a plain "Sword".
    const std::string nul_text = std::string("Sword") + '\0' + " of lies";
    struct Case {
        std::string name;
        std::string method;
        std::string path;
        json body;
        std::string field;
    };
    // For the user data key the expected field holds the NUL as well, since the error is filed
    // under the key exactly as it was sent.
    const std::vector<Case> cases = {
        {"an item name",
         "POST",
         "/v1/functions/grantItem",
         {{"log_event", true},
          {"params",
           {{"itemName", nul_text},
            {"itemLevel", 1},
            {"itemData", "001123456789"},
            {"isEquipped", 0}}}},
         "params.itemName"},
        {"a user data value", "PUT", "/v1/user-data", {{"data", {{"k", nul_text}}}}, "data.k"},
        {"a user data key",
         "PUT",
         "/v1/user-data",
         {{"data", {{nul_text, "v"}}}},
         "data." + nul_text},
        {"a display name",
         "PUT",
         "/v1/account/display-name",
         {{"display_name", nul_text}},
         "display_name"},
    };
    for (const auto& c : cases) {
        auto refused = client.send(c.method, c.path, c.body.dump(), token);
        EXPECT_EQ(refused.status, 400) << c.name << ": " << refused.body;
        EXPECT_TRUE(refused.body["error"]["details"].contains(c.field))
            << c.name << ": " << refused.body;
    }
    // These reads also show that the server still answers after the refusals.
    auto inventory = client.get("/v1/inventory", token).body;
    EXPECT_TRUE(inventory["items"].empty()) << inventory;
    EXPECT_TRUE(client.get("/v1/user-data", token).body["data"].empty());
}

// By bytes the seeded names sort as B, HighestDifficulty, a, a_, b, because capitals come before
// small letters; a language-aware comparison would put a first. HighestDifficulty is seeded as 3
// so that the level 2 protocols granted below are within the player's reach.
TEST_P(ProfileTest, ReadAnswersAreCompactJsonWithMembersInNameOrder) {
    const std::string token = server->device_session("compact");
    // Names whose byte order differs from the order of the store's text comparison.
    seed_profile(server->database_url(), server->player_of(token), {{"MO", 5}, {"GO", 7}},
                 {{"b", 1}, {"B", 2}, {"a_", 3}, {"a", -4}, {"HighestDifficulty", 3}});
    auto client = server->client();
    const std::vector<std::pair<std::string, std::string>> protocols = {
        {"Stable Longetivity Protocol", "007200010101"}, {"Immunity Protocol", "000000100000"}};
    for (const auto& [name, data] : protocols) {
        auto granted = client.call(
            token, "grantItem",
            {{"itemName", name}, {"itemLevel", 2}, {"itemData", data}, {"isEquipped", -1}});
        ASSERT_EQ(granted.status, 200) << granted.body;
    }
    // The test client hands out parsed JSON, which would hide spacing and member order; this one
    // keeps the body as it was sent.
    httplib::Client raw("127.0.0.1", server->port());
    for (const std::string path : {"/v1/inventory", "/v1/stats"}) {
        auto answer = raw.Get(path, {{"Authorization", "Bearer " + token}});
        // The result is empty when the request itself failed, so it is checked before it is
        // dereferenced.
        ASSERT_TRUE(answer) << path;
        ASSERT_EQ(answer->status, 200) << answer->body;
        // What the JSON library prints for the same value: no spaces, members sorted by name.
        EXPECT_EQ(answer->body, json::parse(answer->body).dump()) << path;
    }
    // Items are listed in the order they were granted, so the second grant is at index 1.
    EXPECT_EQ(client.get("/v1/inventory", token).body["items"][1]["custom_data"]["itemName"],
              "Immunity Protocol");
}

PRISMFALL_ON_EVERY_STORE(ProfileTest);

}  // namespace
}  // namespace server::testing
