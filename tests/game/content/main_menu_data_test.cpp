/*
 * Loads the main menu's data file and checks it in two ways. The shipped file must open with cards
 * at difficulties 0, 3 and 6 and agree with the shared rules on the number of skins. Small
 * handwritten bodies, each with one value missing or out of range, must then be refused with a
 * ContentError that names the file and the field.
 */
#include "game/content/main_menu_data.h"

#include <gtest/gtest.h>

#include <fstream>

#include "game/content/content_file.h"
#include "rules/skin_prices.h"
#include "tests/game/temp_file.h"

namespace game {
namespace {

TEST(MainMenuDataTest, ShippedMenuHasARisingLadderStartingWithTheTutorialStages) {
    const mainMenuData data = mainMenuData::load(mainMenuData::defaultFile());
    ASSERT_GE(data.levelCards.size(), 3u);
    // Each stage covers three difficulties: the first plays 0 to 2, so the second card starts at
    // 3, and the third at 6.
    EXPECT_EQ(data.levelCards[0].startingDifficulty, 0) << "the pilot level opens the first stage";
    EXPECT_EQ(data.levelCards[1].startingDifficulty, 3) << "the second stage follows difficulty 2";
    EXPECT_EQ(data.levelCards[2].startingDifficulty, 6) << "the first ranked level follows 5";
    EXPECT_TRUE(data.AnonymeLogin);
    EXPECT_EQ(data.skinCount, rules::skinCount) << "the shop sells the skins of the shared table";
}

TEST(MainMenuDataTest, MalformedValuesNameTheFileAndField) {
    struct Case {
        const char* body;
        const char* expected;
    };
    // A piece of a JSON object without its outer braces, put in place of the word ACCOUNT below.
    // Its values are acceptable, so the levelCards part is what gets refused.
    const char* account = R"("account": {"AnonymeLogin": true, "secureDataSave": false,
                                          "useVirtualCurrency": true}, "skinCount": 7,
                           "videoRewardCoins": 5)";
    // The cases about skinCount and videoRewardCoins write out their own account, because the
    // shared piece already fixes those fields at 7 and 5. The repeated 3 shows that starting
    // difficulties must strictly rise: equal is refused too.
    const Case cases[] = {
        {R"({"skinCount": 7, "levelCards": [{"title": "A", "startingDifficulty": 0}]})",
         "field 'account' is missing"},
        {"{ACCOUNT, \"levelCards\": []}", "field 'levelCards' holds 0 entries"},
        {"{ACCOUNT, \"levelCards\": [{\"title\": \"A\", \"startingDifficulty\": -3}]}",
         "field 'levelCards[0].startingDifficulty' is -3"},
        {"{ACCOUNT, \"levelCards\": [{\"title\": \"A\", \"startingDifficulty\": 3}, "
         "{\"title\": \"B\", \"startingDifficulty\": 3}]}",
         "field 'levelCards[1].startingDifficulty' is 3, not above the card before it"},
        {"{ACCOUNT, \"levelCards\": [{\"startingDifficulty\": 3}]}",
         "field 'levelCards[0].title' is missing"},
        {R"({"account": {"AnonymeLogin": true, "secureDataSave": false,
              "useVirtualCurrency": true}, "skinCount": 4,
             "levelCards": [{"title": "A", "startingDifficulty": 0}]})",
         "field 'skinCount' is 4"},
        {R"({"account": {"AnonymeLogin": true, "secureDataSave": false,
              "useVirtualCurrency": true}, "skinCount": 7, "videoRewardCoins": 0,
             "levelCards": [{"title": "A", "startingDifficulty": 0}]})",
         "field 'videoRewardCoins' is 0"},
    };
    for (const auto& c : cases) {
        std::string body = c.body;
        // The search is case-sensitive, so bodies that spell out "account" themselves are left
        // alone. The 7 is the length of ACCOUNT.
        if (const auto at = body.find("ACCOUNT"); at != std::string::npos)
            body.replace(at, 7, account);
        const auto file = testing::tempFile("main_menu.json");
        // The unnamed stream is closed at the end of the statement, so load finds the complete
        // body.
        std::ofstream(file) << body;
        try {
            mainMenuData::load(file);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << body;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace game
