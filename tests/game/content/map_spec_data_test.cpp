/*
 * Checks how the difficulty ladder is read from JSON, where an entry's index is its difficulty.
 * Loading resolves names straight away: blocks through the real template catalogue, enemies
 * through a lookup passed in by the caller, which here answers from a roster of empty templates.
 * The shipped ladder is checked for its shape and then run through the randomizer in a live scene,
 * after which every entry must still be playable. Broken files must each be refused with a message
 * naming the file and the place in it.
 */
#include "game/content/map_spec_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/scene/runtime.h"
#include "engine/scene/template.h"
#include "game/content/content_file.h"
#include "game/content/map_block_templates.h"
#include "game/run/map_spec.h"
#include "tests/game/temp_file.h"

namespace game {
namespace {

using templateRef = std::shared_ptr<const engine::Template>;

// Enemy stand-ins: every name of the roster of three kinds in six elements is known.
class MapSpecDataTest : public ::testing::Test {
  protected:
    MapSpecDataTest() : blocks(mapBlockDesigns::load(mapBlockDesigns::defaultFile())) {
        for (const char* kind : {"brawler", "gunner", "lobber"}) {
            for (const char* element : {"blue", "red", "green", "cyan", "orange", "purple"}) {
                // Gives names such as "gunner_red", 18 in all. The templates build nothing, but
                // each is an object of its own, so comparing pointers tells which enemy was
                // loaded.
                const std::string name = std::string(kind) + "_" + element;
                roster[name] =
                    std::make_shared<const engine::Template>(name, [](engine::Object&) {});
            }
        }
    }

    // The returned function holds on to the fixture and reads its roster, so it must not be used
    // after the test ends. An unknown name gives null, which the loader turns into its "unknown
    // enemy" error. The name is copied into a string because this map can't be searched by a
    // string_view.
    enemyTemplateLookup lookup() {
        return [this](std::string_view name) -> templateRef {
            const auto found = roster.find(std::string(name));
            return found == roster.end() ? nullptr : found->second;
        };
    }

    mapBlockTemplates blocks;
    std::map<std::string, templateRef> roster;
};

TEST_F(MapSpecDataTest, ShippedLadderHasTutorialStagesThenFiveBlockLevelsForTheRandomizer) {
    const mapSpecData data = mapSpecData::load(mapSpecData::defaultFile(), blocks, lookup());
    const auto& entries = data.spec->data;
    // Stops here on a short ladder, because the loops below index the entries directly.
    ASSERT_GE(entries.size(), 30u);
    for (int d = 0; d <= 2; ++d)
        EXPECT_EQ(entries[d].set.size(), 3u) << "first tutorial stage, difficulty " << d;
    for (int d = 3; d <= 5; ++d)
        EXPECT_EQ(entries[d].set.size(), 4u) << "second tutorial stage, difficulty " << d;
    for (size_t d = 6; d < entries.size(); ++d)
        EXPECT_EQ(entries[d].set.size(), 5u) << "difficulty " << d;
    EXPECT_EQ(entries[0].tiles.startingTiles.front(), blocks.find("start_hangar"));
    // Pool 0 is for the start block and has no enemies, so the first enemy to compare is in pool
    // 1.
    EXPECT_EQ(entries[0].set[1].enemySets.front(), roster["brawler_blue"]);

    ASSERT_EQ(data.enemyGroups.size(), 6u);
    ASSERT_FALSE(data.ranges.empty());
    // Follows the ranges from end to start. The end index is exclusive: ranges 6 to 18 and 18 to
    // 30 would take covered from 6 to 18 to 30, which must then equal the number of entries. A gap
    // or an overlap makes a start index differ from covered.
    int32_t covered = data.ranges.front().startIndex;
    for (const levelMap& range : data.ranges) {
        EXPECT_EQ(range.startIndex, covered) << "the ranges cover the ladder without gaps";
        covered = range.endIndex;
    }
    EXPECT_EQ(data.ranges.front().startIndex, 6) << "tutorial stages keep their designed waves";
    EXPECT_EQ(static_cast<size_t>(covered), entries.size());

    engine::Runtime runtime;
    // The fields are filled in before the first step, so the randomizer has them when it runs in
    // that frame. Its mapspec is the same object that entries refers to, which means the loop
    // below checks the pools as the randomizer left them.
    auto& randomizer = runtime.scene().createObject("randomizer").addComponent<MapSpecRandomizer>();
    randomizer.mapspec = data.spec;
    randomizer.enemy = data.enemyGroups;
    randomizer.data = data.ranges;
    runtime.step(1.0 / 60.0);
    for (size_t d = 0; d < entries.size(); ++d)
        EXPECT_NO_THROW(entries[d].checkPlayable(static_cast<int32_t>(d)));
}

TEST_F(MapSpecDataTest, UnusableValuesNameTheFileAndField) {
    // This fragment ends with its own comma, as does the one from withTiles, because file() puts
    // the "data" list directly after it.
    const std::string tileSets = R"("tileSets": {
        "plain": {"startingTiles": ["start_hangar"], "midTiles": ["mid_court"],
                  "endTiles": ["end_reactor"]}},)";
    const std::string randomizer = R"("randomizer": {"enemy": [], "data": []})";
    // A valid pool with enemies; the start string below is the empty pool that the first place in
    // a level requires. Together they make the smallest level used here that has no fault of its
    // own.
    const std::string wave = R"({"enemyCount": 2, "maxOnScene": 1, "enemySets": ["gunner_red"]})";
    const std::string start = R"({"enemyCount": 0, "maxOnScene": 0, "enemySets": []})";
    auto level = [&](const std::string& set) {
        return R"({"tiles": "plain", "set": [)" + set + "]}";
    };
    auto file = [&](const std::string& sets, const std::string& data) {
        return "{" + sets + R"("data": [)" + data + "], " + randomizer + "}";
    };
    // Puts any block in any of the three roles, so a case can use a real block in the wrong place.
    // A start tile needs a startLocation, a middle tile an exitPos and an end tile an exit. The
    // start parameter hides the pool string of the same name.
    auto withTiles = [](const std::string& start, const std::string& mid, const std::string& end) {
        return R"("tileSets": {"plain": {"startingTiles": [")" + start + R"("], "midTiles": [")" +
               mid + R"("], "endTiles": [")" + end + R"("]}},)";
    };
    struct Case {
        std::string body;
        const char* expected;
    };
    // Two kinds of message are expected. Those beginning with "field" come from reading a value or
    // a name, while "map data for difficulty" comes from the check of a whole level, where data[1]
    // is difficulty 1. The case with two levels has a sound first one, to show that the index
    // reported is that of the faulty level.
    const Case cases[] = {
        {file(tileSets, R"({"tiles": "dunes", "set": []})"),
         "field 'data[0].tiles' names the unknown tile set 'dunes'"},
        {file(withTiles("start_tower", "mid_court", "end_reactor"), level(start + "," + wave)),
         "field 'tileSets.plain.startingTiles[0]' names the unknown block 'start_tower'"},
        {file(withTiles("mid_court", "mid_court", "end_reactor"), level(start + "," + wave)),
         "names block 'mid_court', which has no startLocation"},
        {file(withTiles("start_hangar", "end_vault", "end_reactor"), level(start + "," + wave)),
         "field 'tileSets.plain.midTiles[0]' names block 'end_vault', which has no exitPos"},
        {file(withTiles("start_hangar", "mid_court", "mid_court"), level(start + "," + wave)),
         "names block 'mid_court', which has no exit"},
        {file(tileSets, level(start + R"(, {"enemyCount": 2, "maxOnScene": 1,
              "enemySets": ["gunner_gold"]})")),
         "field 'data[0].set[1].enemySets[0]' names the unknown enemy 'gunner_gold'"},
        {file(tileSets, level(R"({"enemyCount": 1, "maxOnScene": 1, "enemySets": []},)" + wave)),
         "data[0]: map data for difficulty 0: set[0].enemyCount is 1"},
        {file(tileSets, level(start + "," + wave) + "," + level(start)),
         "data[1]: map data for difficulty 1: set has 1 pools"},
        {file(tileSets, level(start + R"(, {"enemyCount": -2, "maxOnScene": 1,
              "enemySets": []})")),
         "field 'data[0].set[1].enemyCount' is -2"},
    };
    for (const auto& c : cases) {
        const auto path = testing::tempFile("map_spec.json");
        std::ofstream(path) << c.body;
        try {
            mapSpecData::load(path, blocks, lookup());
            ADD_FAILURE() << "accepted " << c.body;
        } catch (const ContentError& e) {
            // The path is checked separately from the field, since both are needed to find the
            // mistake when several content files are loaded.
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace game
