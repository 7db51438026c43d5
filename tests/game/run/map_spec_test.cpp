/*
 * Tests the checks on a map data entry and the choice of an entry for a difficulty. checkPlayable
 * is run on a sound four-block entry and on ones with a single field spoiled, where it must throw
 * std::invalid_argument naming that field. entryFor is tried with difficulties inside, beyond and
 * below the asset's entries. No scene or runtime is needed.
 */
#include "game/run/map_spec.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene/template.h"

namespace game {
namespace {

std::shared_ptr<const engine::Template> named(const std::string& name) {
    return std::make_shared<const engine::Template>(name, [](engine::Object&) {});
}

// A playable entry of four blocks.
mapData fourBlocks() {
    mapData entry;
    entry.tiles = {{named("start")}, {named("mid")}, {named("end")}};
    // Each pool gives the enemy count, the most alive at once and the templates: pool 1 spawns 3
    // grunts with at most 2 alive. Pool 0 is the start block's and must have a count of 0.
    entry.set = {{0, 0, {}}, {3, 2, {named("grunt")}}, {0, 0, {}}, {4, 4, {named("archer")}}};
    return entry;
}

TEST(MapDataTest, PlayableEntriesPass) {
    EXPECT_NO_THROW(fourBlocks().checkPlayable(4));
    mapData twoBlocks = fourBlocks();
    // Keeps the start pool and one wave, so the level is just a start and an end block.
    twoBlocks.set.resize(2);
    twoBlocks.tiles.midTiles.clear();
    EXPECT_NO_THROW(twoBlocks.checkPlayable(0)) << "two blocks need no middle tiles";
}

TEST(MapDataTest, UnplayableEntriesAreRefusedNamingTheDifficultyAndField) {
    struct Case {
        const char* name;
        std::function<void(mapData&)> spoil;
        const char* message;
    };
    // Messages are matched as parts of the full text; the first also shows the difficulty, 4, that
    // is passed to checkPlayable.
    const Case cases[] = {
        {"one pool", [](mapData& e) { e.set.resize(1); },
         "difficulty 4: set has 1 pools; a level needs a start and an end block"},
        {"no start tiles", [](mapData& e) { e.tiles.startingTiles.clear(); },
         "tiles.startingTiles is empty"},
        {"no middle tiles", [](mapData& e) { e.tiles.midTiles.clear(); },
         "tiles.midTiles is empty"},
        {"a missing end tile", [](mapData& e) { e.tiles.endTiles.push_back(nullptr); },
         "tiles.endTiles[1] is missing"},
        {"start pool with enemies", [](mapData& e) { e.set[0].enemyCount = 2; },
         "set[0].enemyCount is 2; the start block never spawns"},
        {"negative count", [](mapData& e) { e.set[2].enemyCount = -1; }, "set[2].enemyCount is -1"},
        {"negative limit", [](mapData& e) { e.set[2].maxOnScene = -3; }, "set[2].maxOnScene is -3"},
        {"wave without templates", [](mapData& e) { e.set[1].enemySets.clear(); },
         "set[1].enemySets is empty"},
        {"wave with a missing template", [](mapData& e) { e.set[3].enemySets = {nullptr}; },
         "set[3].enemySets[0] is missing"},
        {"wave without room", [](mapData& e) { e.set[3].maxOnScene = 0; },
         "set[3].maxOnScene is 0 with 4 enemies to spawn"},
    };
    for (const Case& c : cases) {
        // A new entry for each case keeps one fault from hiding the next.
        mapData entry = fourBlocks();
        c.spoil(entry);
        try {
            entry.checkPlayable(4);
            ADD_FAILURE() << c.name << ": not refused";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
}

TEST(MapDataTest, AnEmptyWaveNeedsNoTemplatesOrRoom) {
    mapData entry = fourBlocks();
    entry.set[2] = {0, 0, {}};
    EXPECT_NO_THROW(entry.checkPlayable(1));
}

TEST(MapSpecTest, DifficultiesBeyondTheLastEntryPlayTheLastEntry) {
    mapSpec spec;
    // The count in pool 1 equals the entry's index, so reading it back tells which entry was
    // chosen.
    for (int32_t count : {0, 1, 2})
        spec.data.push_back({{}, {{0, 0, {}}, {count, 1, {}}}});
    EXPECT_EQ(spec.entryFor(0).set[1].enemyCount, 0);
    EXPECT_EQ(spec.entryFor(2).set[1].enemyCount, 2);
    EXPECT_EQ(spec.entryFor(3).set[1].enemyCount, 2);
    // Comparing addresses shows that the asset's own last entry is returned, not a copy of it.
    EXPECT_EQ(&spec.entryFor(1000), &spec.data.back());
}

TEST(MapSpecTest, NegativeDifficultyOrEmptyAssetHasNoEntry) {
    mapSpec spec;
    // With no entries there is no last one to fall back on, so even difficulty 0 is refused.
    EXPECT_THROW(spec.entryFor(0), std::out_of_range);
    // With three entries present, the throw below is due to the negative difficulty and not to an
    // empty asset.
    spec.data.resize(3);
    try {
        spec.entryFor(-1);
        ADD_FAILURE() << "not refused";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("negative difficulty -1"), std::string::npos);
    }
}

}  // namespace
}  // namespace game
