#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace game {

// The designer values of the main menu's online screens (assets/scenes/online_screens.json):
// the leaderboards' row colours and whether the friends leaderboard is offered, and the names
// the skin shop shows, one per skin.
struct onlineScreensData {
    engine::Vec4 classicColor{1.0f};
    engine::Vec4 mineColor{1.0f};
    bool EnableFriendsLeaderboard = true;
    std::vector<std::string> skinNames;

    static std::filesystem::path defaultFile();
    // `skinCount` is the number of player skins; the file must name each of them. Throws
    // ContentError naming the file and the field when a value is missing or malformed.
    static onlineScreensData load(const std::filesystem::path& file, int32_t skinCount);
};

}  // namespace game
