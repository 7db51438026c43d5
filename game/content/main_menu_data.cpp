/*
 * Turns the main menu's JSON file into a mainMenuData value, reading the account flags, the skin
 * count, the video reward and the level cards in one pass. Cards keep their file order, and each
 * is checked against the one before it.
 */
#include "game/content/main_menu_data.h"

#include "game/content/content_file.h"
#include "rules/skin_prices.h"

namespace game {

std::filesystem::path mainMenuData::defaultFile() {
    return assetsDirectory() / "scenes" / "main_menu.json";
}

mainMenuData mainMenuData::load(const std::filesystem::path& file) {
    const ContentNode root = loadContentFile(file);
    mainMenuData data;
    const ContentNode account = root.object("account");
    data.AnonymeLogin = account.boolean("AnonymeLogin");
    data.secureDataSave = account.boolean("secureDataSave");
    data.useVirtualCurrency = account.boolean("useVirtualCurrency");
    // The backend sells the shop's skins by the shared table: the menu must show the same ones.
    data.skinCount = root.integer("skinCount", rules::skinCount, rules::skinCount);
    data.videoRewardCoins = root.integer("videoRewardCoins", 1, 1000);
    for (const ContentNode& card : root.objects("levelCards", 1)) {
        levelCard made{card.text("title"), card.integer("startingDifficulty", 0, 100000)};
        // Starting difficulties must rise strictly, so an equal value is refused too: after a card
        // at 10, another 10 fails and 11 passes. The first card has nothing to be compared with.
        if (!data.levelCards.empty() &&
            made.startingDifficulty <= data.levelCards.back().startingDifficulty)
            card.fail("startingDifficulty", "is " + std::to_string(made.startingDifficulty) +
                                                ", not above the card before it");
        data.levelCards.push_back(std::move(made));
    }
    return data;
}

}  // namespace game
