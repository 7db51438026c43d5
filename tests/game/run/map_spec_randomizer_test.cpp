/*
 * Tests MapSpecRandomizer, which on starting overwrites the tiles and enemy pools 1 to 3 of the
 * map data entries in its ranges. SetUp makes a new 15-entry asset and six enemy groups; run()
 * adds a randomizer with the given ranges and steps one frame, and the tests then read the asset
 * that both share. Designed tiles and enemies carry names of their own, so entries left alone can
 * be told from filled ones.
 */
#include "game/run/map_spec_randomizer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/platform/random.h"
#include "engine/scene/runtime.h"
#include "engine/scene/template.h"
#include "game/run/map_spec.h"
#include "tests/engine/log_capture.h"

namespace game {
namespace {

using templateRef = std::shared_ptr<const engine::Template>;

templateRef named(const std::string& name) {
    return std::make_shared<const engine::Template>(name, [](engine::Object&) {});
}

// A map data asset of 15 designed entries of five pools each, and six enemy groups of two
// templates named "<group>-a" and "<group>-b".
class MapSpecRandomizerTest : public ::testing::Test {
  protected:
    MapSpecRandomizerTest() {
        runtime.registerScene(1, [](engine::Scene&) {});
    }

    void SetUp() override {
        runtime.loadScene(1);
        // A fixed seed makes the random draws the same on each run of a test.
        runtime.random().reseed(7);
        spec = std::make_shared<mapSpec>();
        for (int d = 0; d < 15; ++d) {
            mapData entry;
            entry.tiles.startingTiles = {designedTile};
            entry.set.assign(5, enemyPool{7, 2, {designedEnemy}});
            entry.set[0] = enemyPool{0, 0, {}};
            spec->data.push_back(entry);
        }
        // One test calls SetUp again for each of its cases; without this the list would grow from
        // 6 groups to 12.
        groups.clear();
        for (int g = 0; g < MapSpecRandomizer::groupCount; ++g)
            groups.push_back({{named(std::to_string(g) + "-a"), named(std::to_string(g) + "-b")}});
    }

    // The end is exclusive: range(10, 13) covers entries 10, 11 and 12.
    levelMap range(int32_t startIndex, int32_t endIndex) {
        return levelMap{startIndex, endIndex, {start}, {mid}, {end}};
    }

    // Runs a randomizer's start in the scene.
    void run(std::vector<levelMap> data, std::vector<enemyMap> enemy) {
        auto& randomizer =
            runtime.scene().createObject("randomizer").addComponent<MapSpecRandomizer>();
        // The fields are set after the component is added but before the step, because its start
        // reads them during that frame.
        randomizer.mapspec = spec;
        randomizer.enemy = std::move(enemy);
        randomizer.data = std::move(data);
        runtime.step(1.0 / 60.0);
    }

    // Takes the group from the first character, such as 3 from "3-a", which works only while group
    // numbers have a single digit.
    static int groupOf(const templateRef& made) { return made->name()[0] - '0'; }

    engine::Runtime runtime;
    std::shared_ptr<mapSpec> spec;
    std::vector<enemyMap> groups;
    templateRef designedTile = named("designed-tile");
    templateRef designedEnemy = named("designed-enemy");
    templateRef start = named("start"), mid = named("mid"), end = named("end");
};

TEST_F(MapSpecRandomizerTest, FillsPoolsOneToThreeOfEachEntryInItsRangeByItsPlaceInTheRange) {
    run({range(10, 13)}, groups);
    struct Expected {
        int entry, enemyCount, maxOnScene;
    };
    // Sizes follow the place within the range, counted from 1, not the index in the asset: entry
    // 10 is at place 1 and gets 3 enemies, entry 12 is at place 3 and gets 4.
    for (const Expected& e : {Expected{10, 3, 3}, Expected{11, 4, 3}, Expected{12, 4, 4}}) {
        SCOPED_TRACE("entry " + std::to_string(e.entry));
        const mapData& entry = spec->data[e.entry];
        EXPECT_EQ(entry.tiles.startingTiles, std::vector<templateRef>{start});
        EXPECT_EQ(entry.tiles.midTiles, std::vector<templateRef>{mid});
        EXPECT_EQ(entry.tiles.endTiles, std::vector<templateRef>{end});
        for (int p = 1; p <= 3; ++p) {
            EXPECT_EQ(entry.set[p].enemyCount, e.enemyCount) << "pool " << p;
            EXPECT_EQ(entry.set[p].maxOnScene, e.maxOnScene) << "pool " << p;
            EXPECT_EQ(entry.set[p].enemySets.size(), 2u) << "pool " << p;
        }
        EXPECT_EQ(entry.set[0].enemyCount, 0) << "the start pool keeps its designed values";
        EXPECT_EQ(entry.set[4].enemyCount, 7) << "pools after the third keep theirs";
        EXPECT_EQ(entry.set[4].enemySets, std::vector<templateRef>{designedEnemy});
    }
    // These are the neighbours of the range: 9 lies just before it and 13 is its excluded end.
    for (int untouched : {9, 13}) {
        EXPECT_EQ(spec->data[untouched].tiles.startingTiles,
                  std::vector<templateRef>{designedTile});
        EXPECT_EQ(spec->data[untouched].set[1].enemyCount, 7);
    }
}

TEST_F(MapSpecRandomizerTest, WaveSizesGrowWithThePlaceInTheRange) {
    run({range(0, 15)}, groups);
    struct Expected {
        int c, enemyCount, maxOnScene;
    };
    // The range starts at 0, so place c is entry c - 1: place 10 is entry 9, with 6 enemies that
    // may all be alive at once.
    for (const Expected& e : {Expected{1, 3, 3}, Expected{2, 4, 3}, Expected{3, 4, 4},
                              Expected{6, 5, 5}, Expected{10, 6, 6}, Expected{15, 8, 8}}) {
        EXPECT_EQ(spec->data[e.c - 1].set[2].enemyCount, e.enemyCount) << "c = " << e.c;
        EXPECT_EQ(spec->data[e.c - 1].set[2].maxOnScene, e.maxOnScene) << "c = " << e.c;
    }
}

TEST_F(MapSpecRandomizerTest, TwentiethEntryOfARangeSpawnsTenWithNineAlive) {
    // Adds entries 15 to 24 as copies of entry 1, so that they have the pools the randomizer
    // needs.
    spec->data.resize(25, spec->data[1]);
    run({range(5, 25)}, groups);
    // Entry 24 is at place 20 of a range starting at 5, since 24 - 5 + 1 = 20.
    EXPECT_EQ(spec->data[24].set[3].enemyCount, 10);
    EXPECT_EQ(spec->data[24].set[3].maxOnScene, 9);
}

TEST_F(MapSpecRandomizerTest, FirstTemplateOfEveryWaveInARangeComesFromOneMainGroup) {
    std::vector<levelMap> ranges;
    // Five ranges of three entries cover all 15: 0 to 2, 3 to 5, and so on up to 12 to 14.
    for (int i = 0; i < 5; ++i)
        ranges.push_back(range(3 * i, 3 * i + 3));
    // Many ranges over the same entries: the last one wins, but each is checked as it fills.
    std::set<int> mainGroups, secondGroups;
    // Twelve rounds over five ranges give 60 draws of a main group and, with nine pools in a
    // range, 540 of a second group, so all six groups can be expected to turn up in both sets.
    for (int round = 0; round < 12; ++round) {
        run(ranges, groups);
        for (int i = 0; i < 5; ++i) {
            // The first pool of the range sets the group that all nine of its pools, three in each
            // of three entries, must share.
            const int group = groupOf(spec->data[3 * i].set[1].enemySets[0]);
            mainGroups.insert(group);
            for (int j = 3 * i; j < 3 * i + 3; ++j) {
                for (int p = 1; p <= 3; ++p) {
                    EXPECT_EQ(groupOf(spec->data[j].set[p].enemySets[0]), group)
                        << "entry " << j << " pool " << p;
                    secondGroups.insert(groupOf(spec->data[j].set[p].enemySets[1]));
                }
            }
        }
    }
    EXPECT_EQ(mainGroups.size(), 6u) << "the main group is drawn per range";
    EXPECT_EQ(secondGroups.size(), 6u) << "the second group is drawn per pool";
}

TEST_F(MapSpecRandomizerTest, EmptyOrReversedRangesFillNothing) {
    // The first range has equal ends and the other two run backwards, the last one also lying past
    // the 15 entries.
    run({range(4, 4), range(9, 2), range(20, 16)}, groups);
    for (const mapData& entry : spec->data)
        EXPECT_EQ(entry.set[1].enemySets, std::vector<templateRef>{designedEnemy});
}

TEST_F(MapSpecRandomizerTest, WithoutDataNothingIsCheckedOrFilled) {
    auto& randomizer = runtime.scene().createObject("idle").addComponent<MapSpecRandomizer>();
    EXPECT_NO_THROW(runtime.step(1.0 / 60.0)) << "no map data, no groups, yet no data to fill";
    EXPECT_FALSE(randomizer.mapspec);
}

// The refusal is read from the log, because run() returns normally; the message must also carry
// the name of the object holding the randomizer.
TEST_F(MapSpecRandomizerTest, BadDataIsRefusedByFieldBeforeAnythingIsFilled) {
    struct Case {
        const char* name;
        std::function<void(std::vector<levelMap>&, std::vector<enemyMap>&, mapSpec&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"five groups", [](auto&, auto& enemy, auto&) { enemy.pop_back(); },
         "enemy has 5 groups, not 6"},
        {"empty group", [](auto&, auto& enemy, auto&) { enemy[3].element.clear(); },
         "enemy[3].element is empty"},
        {"range beyond the data", [](auto& data, auto&, auto&) { data[1].endIndex = 16; },
         "data[1].endIndex is 16, beyond the 15 entries"},
        {"negative start", [](auto& data, auto&, auto&) { data[1].startIndex = -1; },
         "data[1].startIndex is -1"},
        {"too few pools", [](auto&, auto&, mapSpec& spec) { spec.data[12].set.resize(3); },
         "data[1] fills map data entry 12, which has 3 pools; it needs at least 4"},
        {"no middle tiles", [](auto& data, auto&, auto&) { data[1].midTiles.clear(); },
         "data[1].midTiles is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the asset and groups, since one case cuts the pools of entry 12 down to 3 and
        // later cases must not inherit that.
        SetUp();
        // The range from 0 to 3 stays good in all cases, as the cases that spoil a range change
        // only data[1]. Entry 0 would therefore show any filling done before the checks were
        // complete.
        std::vector<levelMap> data{range(0, 3), range(10, 13)};
        std::vector<enemyMap> enemy = groups;
        c.spoil(data, enemy, *spec);
        // Created before run() so that it is in place when the randomizer's start logs its
        // message.
        engine::testing::LogCapture log;
        run(data, enemy);
        EXPECT_NE(log.text().find(c.message), std::string::npos) << log.text();
        EXPECT_NE(log.text().find("'randomizer'"), std::string::npos) << log.text();
        EXPECT_EQ(spec->data[0].set[1].enemySets, std::vector<templateRef>{designedEnemy})
            << "the good range before the bad one is not filled either";
    }
}

}  // namespace
}  // namespace game
