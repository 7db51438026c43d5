#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace game {

// The designer values of the main menu (assets/scenes/main_menu.json).
struct mainMenuData {
    struct levelCard {
        std::string title;
        int32_t startingDifficulty = 0;
    };

    bool AnonymeLogin = true;
    bool secureDataSave = false;
    bool useVirtualCurrency = true;
    // Number of player skins, one flag each in the skins string.
    int32_t skinCount = 0;
    // Premium coins a finished video of the menu's free-coins offer grants.
    int32_t videoRewardCoins = 0;
    // In menu order; starting difficulties rise from card to card.
    std::vector<levelCard> levelCards;

    static std::filesystem::path defaultFile();
    // Throws ContentError naming the file and the field when a value is missing or malformed.
    static mainMenuData load(const std::filesystem::path& file);
};

}  // namespace game
