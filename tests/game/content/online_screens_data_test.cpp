/*
 * Checks how the settings for the online screens are loaded, once from the shipped file and then
 * from small broken documents. The loader takes the player's skin count besides the path, because
 * the list of skin names must match it. Broken documents go through a helper that writes them to a
 * temporary file and turns the refusal into text, which is compared with the field at fault.
 */
#include "game/content/online_screens_data.h"

#include <gtest/gtest.h>

#include <fstream>

#include "game/content/content_file.h"
#include "game/content/main_menu_data.h"
#include "tests/game/temp_file.h"

namespace game {
namespace {

TEST(OnlineScreensDataTest, ShippedFileNamesEverySkinOfTheMenu) {
    const mainMenuData menu = mainMenuData::load(mainMenuData::defaultFile());
    const onlineScreensData data =
        onlineScreensData::load(onlineScreensData::defaultFile(), menu.skinCount);
    EXPECT_EQ(data.skinNames.size(), static_cast<size_t>(menu.skinCount));
    EXPECT_NE(data.classicColor, data.mineColor) << "the player's own row must stand out";
    EXPECT_TRUE(data.EnableFriendsLeaderboard);
}

// What loading `body` for two skins is refused with; "accepted" when it is not.
std::string loadError(const std::string& body) {
    const auto file = testing::tempFile("online_screens.json");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the loader opens the file.
    std::ofstream(file) << body;
    try {
        // The count is fixed at two skins, so a list such as ["A", "B"] is valid and ["A"] is one
        // short.
        onlineScreensData::load(file, 2);
        return "accepted";
    } catch (const ContentError& e) {
        return e.what();
    }
}

TEST(OnlineScreensDataTest, MalformedValuesNameTheFileAndField) {
    struct Case {
        const char* leaderboard;
        const char* skins;
        const char* expected;
    };
    const char* colours = R"("classicColor": {"r": 0, "g": 0, "b": 0, "a": 1},
                             "mineColor": {"r": 1, "g": 0.5, "b": 0, "a": 1})";
    // Each case breaks one thing and keeps the rest valid, so the message can only be about that
    // field. For example, a red of 1.5 lies outside the colour range, and the number 1 is not
    // accepted for a boolean.
    const Case cases[] = {
        {R"({"mineColor": {"r": 1, "g": 1, "b": 1, "a": 1}, "EnableFriendsLeaderboard": true})",
         R"(["A", "B"])", "field 'leaderboard.classicColor' is missing"},
        {R"({COLOURS, "EnableFriendsLeaderboard": 1})", R"(["A", "B"])",
         "field 'leaderboard.EnableFriendsLeaderboard'"},
        {R"({"classicColor": {"r": 0, "g": 0, "b": 0, "a": 1},
             "mineColor": {"r": 1.5, "g": 0, "b": 0, "a": 1}, "EnableFriendsLeaderboard": true})",
         R"(["A", "B"])", "field 'leaderboard.mineColor.r'"},
        {R"({COLOURS, "EnableFriendsLeaderboard": true})", R"(["A"])",
         "field 'skins' names 1 skins, not the 2 the player has"},
        {R"({COLOURS, "EnableFriendsLeaderboard": true})", R"(["A", ""])",
         "field 'skins' holds an empty name"},
        {R"({COLOURS, "EnableFriendsLeaderboard": true})", R"(["A", 2])", "field 'skins[1]'"},
    };
    for (const auto& c : cases) {
        std::string leaderboard = c.leaderboard;
        // COLOURS stands for the two valid colours and is seven characters long, hence the 7.
        // Cases that break a colour spell theirs out and pass through unchanged.
        if (const auto at = leaderboard.find("COLOURS"); at != std::string::npos)
            leaderboard.replace(at, 7, colours);
        const std::string message = loadError(std::string(R"({"leaderboard": )") + leaderboard +
                                              R"(, "skins": )" + c.skins + "}");
        EXPECT_NE(message.find("online_screens.json: "), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace game
