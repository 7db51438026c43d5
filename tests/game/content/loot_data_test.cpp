/*
 * Checks the loot data from both sides. The shipped content must be consistent with the sprite
 * catalogue and with the enemy templates, which all have to carry the one shared drop. Then the
 * shipped JSON is damaged one field at a time, written to a temporary file and loaded, and each
 * error must name both the file and the field.
 */
#include "game/content/loot_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/ui/sprite_catalog.h"
#include "game/content/content_file.h"
#include "game/content/level_content.h"
#include "game/enemies/enemy_properties.h"
#include "tests/game/temp_file.h"

namespace game {
namespace {

TEST(LootDataTest, ShippedPicturesAreInTheSpriteCatalogueAndEveryEnemyCarriesTheDrop) {
    const lootData& data = levelContent::shipped().loot();
    const auto sprites =
        engine::ui::SpriteCatalog::load(assetsDirectory() / "sprites" / "sprites.json");
    for (const std::string& name : data.spriteNames())
        EXPECT_NE(sprites.find(name), nullptr) << name;

    const enemyTemplates& enemies = levelContent::shipped().enemies();
    const auto& drop = levelContent::shipped().drops().lootDrop;
    ASSERT_TRUE(drop);
    engine::Runtime runtime;
    for (const std::string& name : enemies.names()) {
        engine::Object& made = runtime.scene().instantiate(*enemies.find(name));
        // Compares with the shared drop itself, so an enemy carrying a different drop fails even
        // if that drop looks the same.
        EXPECT_EQ(made.getComponent<enemyProperties>()->lootDrop, drop) << name;
    }
}

TEST(LootDataTest, MalformedValuesNameTheFileAndField) {
    // The function damages a parsed copy of the shipped file; the text is the part of the error
    // message that must appear.
    struct Case {
        std::function<void(nlohmann::json&)> corrupt;
        const char* expected;
    };
    // The fixed-size lists are each cut by one: erasing index 5 of 6 weapons leaves 5, index 6 of
    // 7 colours leaves 6, and index 0 of 12 icons leaves 11.
    const Case cases[] = {
        {[](nlohmann::json& j) { j["vitalityIcons"] = nlohmann::json::array(); },
         "'vitalityIcons' is empty"},
        {[](nlohmann::json& j) { j["primaryWeapons"].erase(5); },
         "'primaryWeapons' must hold exactly 6 weapons"},
        {[](nlohmann::json& j) { j["secondaryWeapons"][2].erase("icon"); },
         "'secondaryWeapons[2].icon' is missing"},
        {[](nlohmann::json& j) { j["rarityColours"].erase(6); },
         "'rarityColours' must hold exactly 7 colours"},
        {[](nlohmann::json& j) { j["rarityColours"][3] = "#12345"; }, "'rarityColours'"},
        {[](nlohmann::json& j) { j["pickupRadius"] = 0; }, "'pickupRadius'"},
        {[](nlohmann::json& j) { j.erase("emptySlotIcon"); }, "'emptySlotIcon' is missing"},
        {[](nlohmann::json& j) { j["protocolIcons"].erase(0); },
         "'protocolIcons' must hold exactly 12 icons"},
    };
    const auto file = testing::tempFile("loot.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Parsed afresh for each case, so one case's damage never reaches the next.
        nlohmann::json shipped = nlohmann::json::parse(std::ifstream(lootData::defaultFile()));
        c.corrupt(shipped);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // load reads it.
        std::ofstream(file) << shipped.dump();
        try {
            lootData::load(file);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace game
