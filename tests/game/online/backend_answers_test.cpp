// Reading the backend's answers: what callers get, and how a malformed answer is named.

#include "game/online/backend_answers.h"

#include <gtest/gtest.h>

namespace game::backendAnswers {
namespace {

using nlohmann::json;

// B2 stands before A1 on purpose: a reader that sorted items by instance id would pass the size
// check but fail the index checks. The empty custom_data of A1 is a legal answer and must come
// back as an empty map, not as an error.
TEST(BackendAnswers, InventoryKeepsItemOrderCustomDataAndBalances) {
    const Inventory read = inventory(json::parse(R"({
        "items": [
          {"instance_id": "B2", "custom_data": {"itemName": "Vigor", "itemLevel": "3",
                                                "itemData": "007200010101", "isEquipped": "-1"}},
          {"instance_id": "A1", "custom_data": {}}],
        "currencies": {"CC": 0, "MO": 120, "SC": 4, "EN": 2147483647}})"));
    ASSERT_EQ(read.items.size(), 2u);
    EXPECT_EQ(read.items[0].instanceId, "B2");
    EXPECT_EQ(read.items[0].customData.at("itemData"), "007200010101");
    // Custom data values stay text even when they look like numbers, so "-1" is compared as a
    // string.
    EXPECT_EQ(read.items[0].customData.at("isEquipped"), "-1");
    EXPECT_EQ(read.items[1].instanceId, "A1");
    EXPECT_TRUE(read.items[1].customData.empty());
    // Zero balances must be kept rather than dropped, and 2147483647, the largest 32-bit value,
    // must still be accepted; one more is refused in the malformed table. The map compares by key,
    // so the order of currencies in the answer plays no part.
    const std::map<std::string, std::int32_t> balances = {
        {"CC", 0}, {"EN", 2147483647}, {"MO", 120}, {"SC", 4}};
    EXPECT_EQ(read.virtualCurrency, balances);
}

// A null name becomes an empty optional while "" stays a present, empty value, so callers can tell
// a player without a name from one whose name is blank. The second body leaves out email
// altogether, which is accepted just like null.
TEST(BackendAnswers, AccountInfoTellsAbsentNamesFromEmptyOnes) {
    const AccountInfo absent = accountInfo(
        json::parse(R"({"player_id":"P1","username":null,"display_name":null,"email":null})"));
    EXPECT_EQ(absent.playerId, "P1");
    EXPECT_FALSE(absent.userName.has_value());
    EXPECT_FALSE(absent.displayName.has_value());

    const AccountInfo empty =
        accountInfo(json::parse(R"({"player_id":"P1","username":"neo","display_name":""})"));
    // An optional equals a plain string only if it holds a value, so these two checks also prove
    // that the names are present.
    EXPECT_EQ(empty.userName, "neo");
    EXPECT_EQ(empty.displayName, "");
}

// Here the difference between absent and empty is given up: a display name that is null, as for
// P2, or missing, as for F2, is read as "". Positions start at 0 and scores may be negative.
TEST(BackendAnswers, LeaderboardAndFriendsReadEveryEntry) {
    const auto entries = leaderboard(json::parse(R"({"statistic":"HightScore","entries":[
        {"position":0,"player_id":"P1","display_name":"Neo","value":990},
        {"position":1,"player_id":"P2","display_name":null,"value":-5}]})"));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].position, 0);
    EXPECT_EQ(entries[0].displayName, "Neo");
    EXPECT_EQ(entries[0].value, 990);
    EXPECT_EQ(entries[1].playerId, "P2");
    EXPECT_EQ(entries[1].displayName, "");
    EXPECT_EQ(entries[1].value, -5);

    const auto list = friends(json::parse(
        R"({"friends":[{"player_id":"F1","display_name":"Trinity"},{"player_id":"F2"}]})"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].displayName, "Trinity");
    EXPECT_EQ(list[1].playerId, "F2");
    EXPECT_EQ(list[1].displayName, "");
}

TEST(BackendAnswers, StatisticsUserDataAndFunctionResult) {
    const auto stats = statistics(json::parse(R"({"statistics":{"Money":120,"Level":-3}})"));
    // The count is checked before the copy into a map, because the map would hide a statistic
    // delivered twice.
    ASSERT_EQ(stats.size(), 2u);
    // Going through a map makes the comparison independent of the order in which the statistics
    // are returned.
    std::map<std::string, std::int32_t> byName;
    for (const Statistic& s : stats)
        byName[s.name] = s.value;
    EXPECT_EQ(byName, (std::map<std::string, std::int32_t>{{"Level", -3}, {"Money", 120}}));

    // Only the entries under "data" are returned; the version beside them must not show up as an
    // entry.
    EXPECT_EQ(userData(json::parse(R"({"data":{"skins":"1001"},"data_version":3})")),
              (UserData{{"skins", "1001"}}));
    EXPECT_EQ(userDataUpdated(json::parse(R"({"data_version":4})")).dataVersion, 4);

    const FunctionResult result = functionResult(
        json::parse(R"({"result":{"messageValue":"Statistics updated","count":3}})"));
    EXPECT_EQ(result.find("messageValue"), "Statistics updated");
    // A result value that is not text is handed out in its JSON spelling, so the number 3 is found
    // as "3". An unknown key gives an empty optional instead of an error.
    EXPECT_EQ(result.find("count"), "3");
    EXPECT_FALSE(result.find("missing").has_value());
}

// One row of the table below: a reader, a body it must refuse, and text that the error message
// must contain.
struct MalformedCase {
    const char* name;
    // The wrapper drops the reader's return value, which lets readers with different result types
    // share one table.
    std::function<void(const json&)> read;
    const char* body;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures instead
// of the raw bytes of the struct.
void PrintTo(const MalformedCase& row, std::ostream* out) {
    *out << row.name;
}

// Messages name the field by its path: object keys joined by dots, array elements by index from 0,
// as in "items[0].custom_data". In the row for missing custom data both items are incomplete, and
// the first one has to be named. The integer rows sit one step outside the 32-bit range, at
// 2147483648 and -2147483649.
const MalformedCase malformedCases[] = {
    {"StatisticNotANumber", [](const json& j) { statistics(j); },
     R"({"statistics":{"Money":"lots"}})",
     "\"statistics.Money\" should be an integer but is a text"},
    {"StatisticBeyondInt32", [](const json& j) { statistics(j); },
     R"({"statistics":{"Money":2147483648}})",
     "\"statistics.Money\" should be a 32-bit integer but is the number 2147483648"},
    {"StatisticWithFraction", [](const json& j) { statistics(j); },
     R"({"statistics":{"Money":1.5}})",
     "\"statistics.Money\" should be an integer but is the number 1.5"},
    {"StatisticsMissing", [](const json& j) { statistics(j); }, R"({})",
     "\"statistics\" is missing"},
    {"InventoryItemWithoutCustomData", [](const json& j) { inventory(j); },
     R"({"items":[{"instance_id":"A"},{"custom_data":{}}],"currencies":{}})",
     "\"items[0].custom_data\" is missing"},
    {"InventoryCustomDataNotText", [](const json& j) { inventory(j); },
     R"({"items":[{"instance_id":"A","custom_data":{"itemLevel":3}}],"currencies":{}})",
     "\"items[0].custom_data.itemLevel\" should be a text but is the number 3"},
    {"InventoryItemsNotArray", [](const json& j) { inventory(j); },
     R"({"items":{},"currencies":{}})", "\"items\" should be an array but is an object"},
    {"CurrencyNegativeOverflow", [](const json& j) { inventory(j); },
     R"({"items":[],"currencies":{"CC":-2147483649}})",
     "\"currencies.CC\" should be a 32-bit integer"},
    {"LeaderboardEntryNotObject", [](const json& j) { leaderboard(j); }, R"({"entries":[7]})",
     "\"entries[0]\" should be an object but is the number 7"},
    {"FriendDisplayNameNotText", [](const json& j) { friends(j); },
     R"({"friends":[{"player_id":"F","display_name":false}]})",
     "\"friends[0].display_name\" should be a text but is a boolean"},
    {"SignInEmptyToken", [](const json& j) { signIn(j); },
     R"({"session_token":"","player_id":"P","newly_created":true})", "\"session_token\" is empty"},
    {"FunctionResultNotObject", [](const json& j) { functionResult(j); }, R"({"result":[1]})",
     "\"result\" should be an object but is an array"},
    {"UserDataValueNotText", [](const json& j) { userData(j); }, R"({"data":{"skins":null}})",
     "\"data.skins\" should be a text but is null"},
};

// The fixture holds no state; TEST_P needs a class that carries the row type.
class MalformedAnswers : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedAnswers, NameTheFieldAndWhatIsWrong) {
    const MalformedCase& row = GetParam();
    try {
        row.read(json::parse(row.body));
        // FAIL records the failure and returns from the test, so an accepted body does not reach
        // the handler below. An exception of another type is not caught here and fails the test
        // too.
        FAIL() << "accepted " << row.body;
    } catch (const AnswerFormatError& e) {
        // A substring search lets a row give just the telling part, as the negative currency row
        // does by stopping before the number.
        EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos) << e.what();
    }
}

// The row name becomes the last part of the test name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Answers, MalformedAnswers, ::testing::ValuesIn(malformedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::backendAnswers
