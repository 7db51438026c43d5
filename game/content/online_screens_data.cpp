/*
 * Reads the online screens' designer values from a JSON content file into a plain struct, stopping
 * with an error at a bad field so that the menu builder gets complete values.
 */
#include "game/content/online_screens_data.h"

#include "game/content/content_file.h"

namespace game {
namespace {

// A colour as {"r", "g", "b", "a"}, each 0 .. 1.
engine::Vec4 colour(const ContentNode& node) {
    return {node.number("r", 0.0f, 1.0f), node.number("g", 0.0f, 1.0f),
            node.number("b", 0.0f, 1.0f), node.number("a", 0.0f, 1.0f)};
}

}  // namespace

std::filesystem::path onlineScreensData::defaultFile() {
    return assetsDirectory() / "scenes" / "online_screens.json";
}

onlineScreensData onlineScreensData::load(const std::filesystem::path& file, int32_t skinCount) {
    const ContentNode root = loadContentFile(file);
    onlineScreensData data;
    const ContentNode leaderboard = root.object("leaderboard");
    data.classicColor = colour(leaderboard.object("classicColor"));
    data.mineColor = colour(leaderboard.object("mineColor"));
    data.EnableFriendsLeaderboard = leaderboard.boolean("EnableFriendsLeaderboard");
    data.skinNames = root.texts("skins");
    // The shop uses a name's position in this list as the skin index, so the count has to match
    // exactly: three names for a skinCount of 4 fail here. The cast turns a negative skinCount
    // into a huge number, which fails as well.
    if (data.skinNames.size() != static_cast<size_t>(skinCount))
        root.fail("skins", "names " + std::to_string(data.skinNames.size()) + " skins, not the " +
                               std::to_string(skinCount) + " the player has");
    for (const std::string& name : data.skinNames)
        if (name.empty()) root.fail("skins", "holds an empty name");
    return data;
}

}  // namespace game
