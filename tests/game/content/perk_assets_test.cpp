/*
 * Checks the perk file, in which perks carry flags and two lists name the perks a roulette can
 * offer. The shipped file is held against the sprite catalogue and the table of perk flags, so a
 * missing icon or an unused flag shows up here. Small written files then show that list entries
 * resolve to the loaded perk records, and that bad input is refused with the file and field named.
 */
#include "game/content/perk_assets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/ui/sprite_catalog.h"
#include "game/content/content_file.h"
#include "game/progression/perk_catalogue.h"
#include "tests/game/temp_file.h"

namespace game {
namespace {

TEST(PerkAssetsTest, ShippedPerksCoverEveryFlagWithKnownIconsAndBothListsCanFillARoulette) {
    const perkAssets& shipped = shippedPerkAssets();
    const auto sprites =
        engine::ui::SpriteCatalog::load(assetsDirectory() / "sprites" / "sprites.json");
    std::set<std::string_view> carried;
    for (const auto& asset : shipped.perks) {
        EXPECT_NE(sprites.find(asset->data->sprite), nullptr) << asset->name;
        // Each catalogue entry pairs a flag's name with a pointer to the matching member of the
        // perk data, so this reads every known flag of the perk without listing them by hand.
        for (const perkGrant& entry : perkCatalogue())
            if ((*asset->data).*entry.carried) carried.insert(entry.flag);
    }
    // The set keeps a flag once however many perks carry it, so equal sizes mean that no flag is
    // left out.
    EXPECT_EQ(carried.size(), perkCatalogue().size()) << "some flag is carried by no perk";
    // Three is the least a roulette accepts; the loader refuses a shorter list, as the malformed
    // cases below show.
    EXPECT_GE(shipped.tutorialUpgrades.size(), 3u);
    EXPECT_GE(shipped.upgrades.size(), shipped.perks.size()) << "the full list offers every perk";
    // The tutorial levels offer no swap perks: the swap button comes at difficulty 6.
    for (const auto& asset : shipped.tutorialUpgrades)
        EXPECT_FALSE(asset->data->autoSwap || asset->data->novaWhenSwap ||
                     asset->data->knockbackWhenSwap)
            << asset->name;
}

TEST(PerkAssetsTest, ListsReferToTheSameAssetRecords) {
    const auto file = testing::tempFile("perks.json");
    std::ofstream(file)
        << R"({"perks": [{"name": "a", "sprite": "s", "flags": ["speedBuff", "explosion1"]},
                                         {"name": "b", "sprite": "s", "flags": ["ROFBuff"]},
                                         {"name": "c", "sprite": "s", "flags": ["autoSwap"]}],
                               "tutorialUpgrades": ["a", "b", "c"], "upgrades": ["c", "b", "a", "a"]})";
    const perkAssets loaded = loadPerkAssets(file);
    ASSERT_EQ(loaded.perks.size(), 3u);
    EXPECT_TRUE(loaded.perks[0]->data->speedBuff && loaded.perks[0]->data->explosion1);
    // Flag names are matched whole: explosion1 must not also switch on explosion, whose name it
    // begins with.
    EXPECT_FALSE(loaded.perks[0]->data->explosion);
    // This compares the record handles and not their contents, so a list holding its own copy of
    // the perk would fail.
    EXPECT_EQ(loaded.tutorialUpgrades[0], loaded.perks[0]);
    ASSERT_EQ(loaded.upgrades.size(), 4u);
    // The list names "a" twice and keeps both entries, giving four in all, each referring to the
    // same record. Repeats are allowed in a list, while a repeated name among the perks is an
    // error.
    EXPECT_EQ(loaded.upgrades[3], loaded.perks[0]);
}

TEST(PerkAssetsTest, MalformedPerksNameTheFileAndField) {
    struct Case {
        const char* perks;
        const char* lists;
        const char* expected;
    };
    const char* three = R"({"name": "a", "sprite": "s", "flags": ["speedBuff"]},
                           {"name": "b", "sprite": "s", "flags": ["ROFBuff"]},
                           {"name": "c", "sprite": "s", "flags": ["armorBuff"]})";
    const char* lists = R"("tutorialUpgrades": ["a", "b", "c"], "upgrades": ["a", "b", "c"])";
    // The perk of each case is added after three valid ones, so it is always perks[3] in the
    // messages. The first five cases break that perk and use valid lists; the last two use a valid
    // perk and break a list. Flag names are case-sensitive, which is why speedbuff is refused.
    const Case cases[] = {
        {R"({"name": "x", "sprite": "s", "flags": ["speedbuff"]})", lists,
         "'perks[3].flags' names 'speedbuff', which is no perk flag"},
        {R"({"name": "x", "sprite": "s", "flags": []})", lists, "'perks[3].flags' is empty"},
        {R"({"name": "x", "sprite": "s", "flags": ["autoSwap", "autoSwap"]})", lists,
         "'perks[3].flags' names 'autoSwap' twice"},
        {R"({"name": "a", "sprite": "s", "flags": ["autoSwap"]})", lists,
         "'perks[3].name' repeats the perk name 'a'"},
        {R"({"name": "x", "flags": ["autoSwap"]})", lists, "'perks[3].sprite' is missing"},
        {R"({"name": "x", "sprite": "s", "flags": ["autoSwap"]})",
         R"("tutorialUpgrades": ["a", "b", "y"], "upgrades": ["a", "b", "c"])",
         "'tutorialUpgrades' names 'y', which is no perk"},
        {R"({"name": "x", "sprite": "s", "flags": ["autoSwap"]})",
         R"("tutorialUpgrades": ["a", "b", "c"], "upgrades": ["x", "a"])",
         "'upgrades' holds 2 perks; a roulette needs at least 3"},
    };
    const auto file = testing::tempFile("perks.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Opening the stream truncates the file, so one path serves all cases without leftovers
        // from the one before.
        std::ofstream(file) << "{\"perks\": [" << three << ", " << c.perks << "], " << c.lists
                            << "}";
        try {
            loadPerkAssets(file);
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
