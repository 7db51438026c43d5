/*
 * Checks how a level is put together from its pools and how its waves run. A test describes the
 * pools with useLevel, enters the level, which places the blocks and the player, and then calls
 * nextWave and steps frames. From then on the count still to spawn and the list of living enemies
 * together decide whether the way on is open. The last test spoils one part of a good set-up at a
 * time and expects loading the scene to throw.
 */
#include "game/run/spawn_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/navigation/nav_world.h"
#include "engine/scene/runtime.h"
#include "game/combat/shooting.h"
#include "tests/game/run/level_fixture.h"

namespace game {
namespace {

using testing::enemyStandIn;

class SpawnManagerTest : public testing::LevelFixture {};

// A block with a way on but nowhere to spawn.
std::shared_ptr<const engine::Template> bareBlock() {
    // With an exit but no spawners, the block can be chained to the next one yet cannot host a
    // wave that has enemies.
    return std::make_shared<const engine::Template>("bare", [](engine::Object& root) {
        root.addComponent<MapBlock>().ExitPos = &root.createChild("ExitPos");
    });
}

TEST_F(SpawnManagerTest, TwoPoolsMakeAStartAndAnEndBlockWithTheSecondPoolsEnemies) {
    // The first pool belongs to the start block and the last to the end block, so with two pools
    // there is no middle block. The total is 0 + 6 = 6.
    useLevel(4, {{0, 0, {}}, {6, 2, {enemy}}});
    spawnManager& level = enterLevel(4);
    ASSERT_EQ(level.blocks.size(), 2u);
    EXPECT_EQ(level.blocks[0]->object().name(), "start_hangar");
    EXPECT_EQ(level.blocks[1]->object().name(), "end_reactor");
    EXPECT_EQ(level.totalEnemies, 6);
    EXPECT_EQ(level.blocks[0]->object().transform().position(), engine::Vec3{0.0f});
    EXPECT_EQ(level.blocks[1]->object().transform().position(),
              level.blocks[0]->ExitPos->transform().position());
    EXPECT_NE(runtime.scene().module<engine::NavWorld>().mesh(), nullptr)
        << "the mesh is built once the blocks are placed";
}

TEST_F(SpawnManagerTest, EachMiddleBlockStartsAtTheExitOfTheOneBefore) {
    // Five pools give a start, three middle blocks and an end. The enemies add up to 0 + 2 + 3 + 0
    // + 4 = 9, and a pool without enemies still gets its block.
    useLevel(7, {{0, 0, {}}, {2, 1, {enemy}}, {3, 1, {enemy}}, {0, 0, {}}, {4, 2, {enemy}}});
    spawnManager& level = enterLevel(7);
    ASSERT_EQ(level.blocks.size(), 5u);
    for (size_t k = 1; k < 4; ++k)
        EXPECT_EQ(level.blocks[k]->object().name(), "mid_pillars");
    // Runs one further than the name check, since the end block is chained to the last middle
    // block in the same way.
    for (size_t k = 1; k < 5; ++k)
        EXPECT_EQ(level.blocks[k]->object().transform().position(),
                  level.blocks[k - 1]->ExitPos->transform().position())
            << "block " << k;
    EXPECT_EQ(level.totalEnemies, 9);
    EXPECT_EQ(level.startLoc, level.blocks[0]->startLocation);
}

TEST_F(SpawnManagerTest, ThePlayerStartsAQuarterAboveTheStartLocation) {
    useLevel(3, {{0, 0, {}}, {1, 1, {enemy}}});
    spawnManager& level = enterLevel(3);
    ASSERT_TRUE(level.player);
    EXPECT_EQ(level.tar, level.player->getComponent<targeting>());
    const engine::Vec3 start = level.startLoc->transform().position();
    // Created at (0, 0.25, 0), then moved; the first frame's physics may settle it a little.
    EXPECT_NEAR(level.player->transform().position().x, start.x, 1e-3f);
    EXPECT_NEAR(level.player->transform().position().z, start.z, 1e-3f);
    EXPECT_NEAR(level.player->transform().position().y, start.y + 0.25f, 0.05f);
    EXPECT_EQ(gameManager::playerReference, level.player) << "the player has started";
}

TEST_F(SpawnManagerTest, BelowDifficultyOneThePlayerComesFromThePilotTemplate) {
    // Only 0 lies below one, so the first pass expects the pilot and the other two the ordinary
    // player template.
    for (int32_t d : {0, 1, 2}) {
        useLevel(d, {{0, 0, {}}, {1, 1, {enemy}}});
        spawnManager& level = enterLevel(d);
        EXPECT_EQ(level.player->name(), d < 1 ? "pilot" : playerObj->name()) << "difficulty " << d;
    }
}

TEST_F(SpawnManagerTest, NothingSpawnsBeforeTheFirstWaveAndTheWayOnIsOpen) {
    useLevel(3, {{0, 0, {}}, {4, 2, {enemy}}});
    spawnManager& level = enterLevel(3);
    // Nearly two seconds, well past the spawn delay, so an empty level is due to no wave running
    // and not to waiting too briefly.
    step(120);
    EXPECT_TRUE(living().empty());
    EXPECT_EQ(level.currentWave, 0);
    EXPECT_TRUE(block(0).trigger->activeSelf());
    EXPECT_FALSE(block(0).blocker->activeSelf());
}

// maxOnScene 2 and enemyCount 5: never more than two alive, spawns more than 0.75 s apart,
// every enemy spawned at one of its block's points.
TEST_F(SpawnManagerTest, AWaveSpawnsWithinItsLimitAtLeastThreeQuartersOfASecondApart) {
    useLevel(3, {{0, 0, {}}, {5, 2, {enemy}}, {0, 0, {}}});
    spawnManager& level = enterLevel(3);
    level.nextWave();
    std::vector<double> spawnTimes;
    std::vector<engine::Vec3> spawnPoints;
    size_t seen = 0;
    // Stops at the fifth spawn or after 768 frames, which is 12 seconds, so a stalled wave fails
    // the check below instead of hanging.
    for (int frame = 0; frame < 64 * 12 && seen < 5; ++frame) {
        const int32_t before = level.enemyCount;
        step();
        // A spawn takes one off the count still to come, so a drop across a step marks the frame
        // it happened in.
        if (level.enemyCount < before) {
            spawnTimes.push_back(runtime.time().time());
            ++seen;
        }
        EXPECT_LE(living().size(), 2u) << "frame " << frame;
        // Kill one enemy now and then, so the limit both holds and frees up.
        if (frame % 80 == 79 && !living().empty()) living().front()->kill();
    }
    ASSERT_EQ(seen, 5u);
    for (size_t i = 1; i < spawnTimes.size(); ++i)
        EXPECT_GT(spawnTimes[i] - spawnTimes[i - 1], 0.75) << "spawn " << i;
    EXPECT_EQ(level.enemyCount, 0);
    EXPECT_EQ(level.totalEnemies, 0);
    for (const auto& e : runtime.scene().findAll<enemyStandIn>()) {
        const engine::Vec3 at = e->transform().position();
        const auto& points = block(1).spawners;
        EXPECT_TRUE(std::any_of(points.begin(), points.end(), [&](const auto& p) {
            return p->transform().position() == at;
        })) << "spawned off the block's points";
    }
}

TEST_F(SpawnManagerTest, TheFirstEnemyOfAWaveMayComeTheFrameAfterItStarts) {
    useLevel(3, {{0, 0, {}}, {2, 2, {enemy}}});
    spawnManager& level = enterLevel(3);
    // With the counter at about a second before the wave starts, the 0.75 s gap is already over,
    // so the count falls from 2 to 1 in a single step.
    step(64);
    level.nextWave();
    EXPECT_EQ(level.maxOnScene, 2);
    EXPECT_EQ(level.enemyCount, 2);
    step();
    EXPECT_EQ(level.enemyCount, 1) << "the spawn counter ran on while no wave was running";
}

// The way on: closed while the wave has enemies alive or still to come, open once it has none.
TEST_F(SpawnManagerTest, TheBlockersAndTriggersFollowTheWave) {
    useLevel(3, {{0, 0, {}}, {2, 1, {enemy}}, {0, 0, {}}});
    spawnManager& level = enterLevel(3);
    level.nextWave();
    EXPECT_FALSE(block(0).blocker->activeSelf()) << "the finished block's blocker is opened";
    step();
    EXPECT_FALSE(block(0).trigger) << "the finished block's trigger is gone";
    EXPECT_FALSE(block(1).trigger->activeSelf());
    EXPECT_TRUE(block(1).blocker->activeSelf());
    // An enemy is listed as living only once it has started, so this waits past the spawn itself.
    while (living().empty())
        step();
    // Leaves nobody alive with one enemy still to come, the state in which a check of the living
    // list alone would open the way too early.
    living().front()->kill();
    step();
    ASSERT_EQ(level.enemyCount, 1) << "the second enemy is still to come";
    EXPECT_FALSE(block(1).trigger->activeSelf())
        << "between two spawns the trigger stays off, or the rest of the wave would be lost";
    EXPECT_TRUE(block(1).blocker->activeSelf());
    while (level.enemyCount > 0)
        step();
    // Gives the last enemy the frame it needs to start; without it killAll would not find it in
    // the living list.
    step();
    killAll();
    step();
    EXPECT_TRUE(block(1).trigger->activeSelf());
    EXPECT_FALSE(block(1).blocker->activeSelf());
}

// The enemy spawned this frame joins the living list only when it starts, next frame.
TEST_F(SpawnManagerTest, TheWayStaysClosedInTheFrameTheLastEnemySpawns) {
    useLevel(3, {{0, 0, {}}, {1, 1, {enemy}}, {0, 0, {}}});
    spawnManager& level = enterLevel(3);
    step(64);
    level.nextWave();
    step();
    // None to come and none living looks just like a finished wave, yet the way must stay closed
    // until the new enemy has been counted.
    ASSERT_EQ(level.enemyCount, 0) << "spawned in this frame";
    EXPECT_TRUE(living().empty()) << "not started yet";
    EXPECT_FALSE(block(1).trigger->activeSelf());
    EXPECT_TRUE(block(1).blocker->activeSelf());
}

TEST_F(SpawnManagerTest, AWaveWithoutEnemiesOpensTheWayAtOnce) {
    // The middle pool has no enemies, so its wave is over as soon as it starts and one step is
    // enough to open the block.
    useLevel(3, {{0, 0, {}}, {0, 0, {}}, {1, 1, {enemy}}});
    spawnManager& level = enterLevel(3);
    level.nextWave();
    step();
    EXPECT_TRUE(living().empty());
    EXPECT_TRUE(block(1).trigger->activeSelf());
    EXPECT_FALSE(block(1).blocker->activeSelf());
}

TEST_F(SpawnManagerTest, EachWaveRefillsThePlayersMagazines) {
    useLevel(3, {{0, 0, {}}, {1, 1, {enemy}}, {1, 1, {enemy}}});
    spawnManager& level = enterLevel(3);
    auto* firing = level.player->getComponent<shooting>();
    // A copy by value, taken before the magazines are emptied, so it keeps the full amounts to
    // compare with.
    const std::array<int32_t, 2> full = firing->currentMag;
    // Were the full amount zero, the emptied first magazine would match it and the refill would go
    // unproven.
    ASSERT_GT(full[0], 0);
    firing->currentMag = {0, 1};
    level.nextWave();
    EXPECT_EQ(firing->currentMag, full);
}

TEST_F(SpawnManagerTest, NoWaveFollowsTheEndBlock) {
    useLevel(3, {{0, 0, {}}, {0, 0, {}}});
    spawnManager& level = enterLevel(3);
    level.nextWave();
    // Two pools allow one wave. The second call throws and must leave the wave number at 1, as the
    // next check shows.
    EXPECT_THROW(level.nextWave(), std::logic_error);
    EXPECT_EQ(level.currentWave, 1);
}

TEST_F(SpawnManagerTest, DifficultiesBeyondTheDataPlayTheLastEntry) {
    useLevel(2, {{0, 0, {}}, {3, 1, {enemy}}});
    // The data ends at difficulty 2, so 40 falls back to that entry: two blocks and 3 enemies.
    spawnManager& level = enterLevel(40);
    EXPECT_EQ(level.blocks.size(), 2u);
    EXPECT_EQ(level.totalEnemies, 3);
    level.nextWave();
    EXPECT_EQ(level.enemyCount, 3);
}

TEST_F(SpawnManagerTest, UnplayableSetUpsAreRefusedWithWhatIsMissing) {
    // The name labels a failure, spoil breaks one thing in a valid set-up, and message is a part
    // of the exception's text to look for.
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"no map data", [this] { spec.reset(); }, "'generator': MapData is missing"},
        {"no player", [this] { playerObj.reset(); }, "'generator': playerObj is missing"},
        {"player without targeting",
         [this] { playerObj = std::make_shared<const engine::Template>("dummy", [](auto&) {}); },
         "playerObj 'dummy' makes a player without targeting"},
        {"one pool", [this] { spec->data[3].set.resize(1); },
         "map data for difficulty 3: set has 1 pools"},
        {"middle block without spawners",
         [this] {
             // Inserted after the start pool, this becomes wave 1 and moves the old wave to the
             // end block. The bare block is then the only middle tile to pick, so the two enemies
             // of wave 1 have no spawners.
             spec->data[3].set.insert(spec->data[3].set.begin() + 1, {2, 1, {enemy}});
             spec->data[3].tiles.midTiles = {bareBlock()};
         },
         "block 'bare' placed for wave 1 has no spawners for its 2 enemies"},
        {"end block without a navigation surface",
         [this] { spec->data[3].tiles.endTiles = {blocks.find("start_hangar")}; },
         "block 'start_hangar' placed for wave 1 has no navigation surface"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useLevel(3, {{0, 0, {}}, {2, 1, {enemy}}});
        // Restores the player template, which some cases clear or replace. The pointer shares an
        // empty owner, so it never deletes the shipped recipe, which has to outlive it.
        playerObj = {std::shared_ptr<void>(), &playerTemplate::shipped().recipe()};
        // Runs after the valid set-up and before the load, since the checks throw while the scene
        // is loading.
        c.spoil();
        gameManager::difficultyModifier = 3;
        try {
            runtime.loadScene(kLevelScene);
            ADD_FAILURE() << "not refused";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // Leaves the level that failed to load before the next case changes its data.
        runtime.loadScene(kMenuScene);
        // The first case leaves this pointer null and others alter its entries, so the next one
        // starts from an empty specification.
        spec = std::make_shared<mapSpec>();
    }
}

}  // namespace
}  // namespace game
