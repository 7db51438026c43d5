#include "game/content/level_world.h"

#include <gtest/gtest.h>

#include "engine/navigation/nav_agent.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/runtime.h"
#include "game/content/enemy_templates.h"
#include "game/run/exit_beacon.h"
#include "game/run/map_spec.h"
#include "tests/game/enemies/attack_fixture.h"
#include "tests/game/run/level_fixture.h"

namespace game {
namespace {

// The shipped world with every enemy name standing for the fixture's stand-in, a menu scene
// with the randomizer and a level scene with the generator.
class LevelWorldTest : public testing::LevelFixture {
  protected:
    static constexpr int kWorldMenu = 3;
    static constexpr int kWorldLevel = 4;

    // The lookup ignores the name it is given and returns the fixture's enemy. The scene builders
    // capture this and run only when their scene loads, by which time the constructor has
    // finished.
    LevelWorldTest()
        : world(mapBlockDesigns::defaultFile(), mapSpecData::defaultFile(),
                [this](std::string_view) { return enemy; }) {
        runtime.registerScene(kWorldMenu,
                              [this](engine::Scene& scene) { world.addRandomizer(scene); });
        runtime.registerScene(kWorldLevel, [this](engine::Scene& scene) {
            world.addGenerator(scene, playerObj, pilotObj);
        });
    }

    // The difficulty is set before the load because the generator picks its map data by it. The
    // step afterwards lets the generator run before it is returned.
    spawnManager& playLevel(int32_t difficulty) {
        gameManager::difficultyModifier = difficulty;
        runtime.loadScene(kWorldLevel);
        step();
        return generator();
    }

    levelWorld world;
};

TEST_F(LevelWorldTest, TheRandomizerOfAnEarlierSceneShapesTheLevelsAfterIt) {
    // This is a reference into the shared spec, not a copy, so the randomizer's change shows
    // through it below.
    const mapData& entry = world.map().spec->data[8];
    ASSERT_EQ(entry.set[1].enemyCount, 3) << "designed";
    runtime.loadScene(kWorldMenu);
    step();
    // Integer division: 3 + 10 = 13, and 13 / 3 gives 4.
    EXPECT_EQ(entry.set[1].enemyCount, 4) << "the third entry of its range: (3 + 10) / 3";
    EXPECT_EQ(entry.set[1].maxOnScene, 4);
    spawnManager& level = playLevel(8);
    EXPECT_EQ(level.object().name(), "LevelGenerator");
    // The level starts at wave 0, so one call brings it to wave 1 and to the values of set[1].
    level.nextWave();
    EXPECT_EQ(level.enemyCount, 4);
    EXPECT_EQ(level.maxOnScene, 4);
    runtime.loadScene(kMenuScene);
    EXPECT_EQ(world.map().spec->data[8].set[1].enemyCount, 4) << "the asset outlives the scenes";
}

// Walk into each trigger once the way is open, kill every enemy once it lives, and the exit
// opens; touching it shows the upgrade panel.
TEST_F(LevelWorldTest, AShippedLevelPlaysThroughFromStartToTheExit) {
    spawnManager& level = playLevel(7);
    const size_t blockCount = level.blocks.size();
    ASSERT_EQ(blockCount, 5u);
    // Copied now because totalEnemies has fallen to 0 by the end, when the kills are compared with
    // it.
    const int32_t toSpawn = level.totalEnemies;
    EXPECT_GT(toSpawn, 0);
    // The panel starts hidden, so its becoming active is the sign that the exit was touched, and
    // it ends the loop.
    engine::Object& panel = runtime.scene().createObject("panel");
    panel.setActive(false);
    gameManager::upgradePanel = &panel;
    int kills = 0;
    // The limit of 64 * 240 = 15360 steps makes a level that gets stuck fail the checks below
    // instead of looping forever.
    for (int frame = 0; frame < 64 * 240 && !panel.activeSelf(); ++frame) {
        for (testing::enemyStandIn* e : living()) {
            e->kill();
            ++kills;
        }
        // Looked up again in each pass because currentWave advances. A block may have no trigger,
        // hence the null check; with no active trigger to walk into, the player goes to the exit
        // once its collider is enabled.
        MapBlock& current = block(level.currentWave);
        auto* exit = runtime.scene().findFirst<exitBeacon>();
        if (current.trigger && current.trigger->activeSelf())
            level.player->transform().setPosition(current.trigger->transform().position());
        else if (exit && exit->col->enabled())
            level.player->transform().setPosition(exit->transform().position());
        step();
    }
    EXPECT_TRUE(panel.activeSelf()) << "reached the exit";
    // Waves count from 0, so with five blocks the last one is 4.
    EXPECT_EQ(level.currentWave, static_cast<int32_t>(blockCount) - 1);
    EXPECT_EQ(kills, toSpawn) << "every enemy of every wave came";
    EXPECT_EQ(level.totalEnemies, 0);
}

// The shipped enemies, with recording stand-ins for the blow and the bomb they copy.
class ShippedEnemiesLevelTest : public testing::LevelFixture {
  protected:
    ShippedEnemiesLevelTest()
        : enemies(enemyTemplates::defaultFile(),
                  {std::make_shared<const engine::Template>(
                       "blow",
                       [](engine::Object& root) {
                           root.addComponent<engine::SphereCollider>().isTrigger = true;
                           root.addComponent<testing::recordedImpact>();
                       }),
                   std::make_shared<const engine::Template>(
                       "bomb",
                       [](engine::Object& root) {
                           root.addComponent<engine::SphereCollider>().isTrigger = true;
                           root.addComponent<engine::RigidBody>();
                           root.addComponent<testing::recordedThrowable>();
                       })},
                  enemyDrops::load(enemyDrops::defaultFile())),
          world(mapBlockDesigns::defaultFile(), mapSpecData::defaultFile(), enemies.lookup()) {
        // Replaces the inherited spec with the shipped one, so that enterLevel plays the shipped
        // map data.
        spec = world.map().spec;
    }

    // Must stay declared before world: members are built in declaration order, and world's
    // initializer calls enemies.lookup().
    enemyTemplates enemies;
    levelWorld world;
};

TEST_F(ShippedEnemiesLevelTest, AWaveOfShippedEnemiesSpawnsOnTheMeshAndClosesIn) {
    spawnManager& level = enterLevel(6);
    step(64);
    level.player->transform().setPosition(block(0).trigger->transform().position());
    step(64 * 2);
    ASSERT_EQ(level.currentWave, 1);
    const auto& alive = level.tar->allEnemies;
    ASSERT_FALSE(alive.empty()) << "the wave's enemies register as living when they start";
    EXPECT_LE(alive.size(), static_cast<size_t>(level.maxOnScene));
    // Taken once, so the distances before and after are measured to the same point.
    const engine::Vec3 player = level.player->transform().position();
    std::vector<engine::Vec3> before;
    // Larger than any distance in the level, so the first enemy replaces it.
    float nearestBefore = 1e9f;
    for (const auto& enemy : alive) {
        EXPECT_TRUE(enemy->getComponent<engine::NavAgent>()->isOnNavMesh()) << enemy->name();
        before.push_back(enemy->transform().position());
        nearestBefore = std::min(nearestBefore, glm::distance(before.back(), player));
    }
    step(64 * 3);
    float nearestAfter = 1e9f;
    // Enemies are matched to their earlier positions by index, which holds only while the living
    // list keeps its order and loses nobody during these steps. Enemies that joined later sit past
    // before.size() and are not looked at.
    for (size_t i = 0; i < before.size(); ++i) {
        const engine::Vec3 now = alive[i]->transform().position();
        EXPECT_GT(glm::distance(now, before[i]), 0.5f) << alive[i]->name() << " walks the mesh";
        nearestAfter = std::min(nearestAfter, glm::distance(now, player));
    }
    EXPECT_LT(nearestAfter, nearestBefore) << "the wave closes in on the player";
}

}  // namespace
}  // namespace game
