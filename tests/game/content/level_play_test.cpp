// A level played headless from the main menu: signed in against the embedded backend, a level
// card's Play pressed, then scripted input through the real level scene.

#include <gtest/gtest.h>

#include <memory>

#include "engine/camera/camera.h"
#include "engine/camera/camera_rig_driver.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/navigation/nav_agent.h"
#include "game/combat/health.h"
#include "game/combat/properties.h"
#include "game/combat/targeting.h"
#include "game/run/map_block.h"
#include "game/run/spawn_manager.h"
#include "tests/game/content/game_session_fixture.h"

namespace game {
namespace {

// Frames of 1/30 s, as the game runs on a phone.
class LevelPlayTest : public testing::GameSessionTest {
  protected:
    LevelPlayTest()
        : GameSessionTest(1.0 / 30.0, std::chrono::milliseconds(2)),
          input(std::make_shared<engine::ScriptedInput>()) {}

    void signInAndPlayTheFirstCard() {
        startAndSignIn();
        ASSERT_TRUE(ui.visible("MainMenu/Levels/Card0/Play"));
        click("MainMenu/Levels/Card0/Play");
        ASSERT_EQ(runtime.scene().buildIndex(), SceneSystem::levelIndex);
        frame();
        runtime.input().setSource(input);
    }

    static spawnManager& level() { return *spawnManager::SpawnManager; }
    static MapBlock& block(int32_t wave) { return *level().blocks[static_cast<size_t>(wave)]; }
    static const std::vector<engine::Ref<engine::Object>>& living() {
        return level().tar->allEnemies;
    }

    std::shared_ptr<engine::ScriptedInput> input;
};

TEST_F(LevelPlayTest, TheFirstCardLoadsALevelWithThePlayerAtItsStartSeenByTheMainCamera) {
    signInAndPlayTheFirstCard();
    ASSERT_TRUE(spawnManager::SpawnManager) << "the level generator runs";
    EXPECT_EQ(gameManager::difficultyModifier, 0);
    EXPECT_GE(level().blocks.size(), 3u) << "start, at least one wave block, end";
    engine::Object* player = gameManager::playerReference.get();
    ASSERT_TRUE(player);
    EXPECT_EQ(level().player.get(), player);
    const engine::Vec3 start = level().startLoc->transform().position();
    EXPECT_LT(glm::distance(player->transform().position(), start), 1.0f)
        << "the player stands at the start block's start location";
    EXPECT_GT(level().totalEnemies, 0) << "the map data's enemies wait to come";

    engine::Camera* eye = engine::Camera::main(runtime);
    ASSERT_TRUE(eye) << "the level has a main camera";
    ASSERT_TRUE(eye->object().getComponent<engine::CameraRigDriver>()->shown());
    const engine::Vec3 seen = player->transform().position() - eye->transform().position();
    EXPECT_GT(glm::dot(glm::normalize(seen), eye->transform().forward()), 0.99f)
        << "the player is in the middle of the picture";

    input->setAxis("Vertical", 1.0f);
    for (int i = 0; i < 45; ++i)
        frame();
    input->setAxis("Vertical", 0.0f);
    const engine::Vec3 moved = player->transform().position() - start;
    EXPECT_GT(glm::length(engine::Vec3{moved.x, 0.0f, moved.z}), 1.0f) << "the stick moves it";
    const engine::Vec3 after = player->transform().position() - eye->transform().position();
    EXPECT_NEAR(glm::length(after), glm::length(seen), 0.5f) << "the camera follows";
    EXPECT_GT(glm::dot(glm::normalize(after), eye->transform().forward()), 0.99f);
}

// Walk into the start block's trigger, hold fire at the wave, and check that the way on stays
// shut while the wave lasts, that bullets wound enemies and that they die of it. The way may open a
// frame after the last death (an enemy can die after the level's update in that frame), so the
// check is that it never opens early and does open.
TEST_F(LevelPlayTest, HeldFireKillsTheFirstWaveWhileTheWayOnStaysShut) {
    signInAndPlayTheFirstCard();
    engine::Object& player = *gameManager::playerReference;
    ASSERT_TRUE(block(0).trigger);
    player.transform().setPosition(block(0).trigger->transform().position());
    ASSERT_TRUE(playUntil([] { return level().currentWave == 1 && !living().empty(); }));

    bool wounded = false;
    input->setButton("Fire1", true);
    for (int i = 0; i < 30 * 90 && !block(1).trigger->activeSelf(); ++i) {
        frame();
        const bool open = block(1).trigger->activeSelf();
        ASSERT_NE(block(1).blocker->activeSelf(), open) << "frame " << i;
        if (open) {
            ASSERT_TRUE(level().enemyCount == 0 && living().empty())
                << "the way opened with enemies left, frame " << i;
        }
        for (const auto& enemy : living()) {
            ASSERT_TRUE(enemy);
            EXPECT_TRUE(enemy->getComponent<engine::NavAgent>()->isOnNavMesh()) << enemy->name();
            const int32_t left = enemy->getComponent<properties>()->health;
            if (left < enemy->getComponent<health>()->maxHealth) wounded = true;
        }
    }
    input->setButton("Fire1", false);
    EXPECT_TRUE(wounded) << "bullets hit enemies";
    EXPECT_TRUE(block(1).trigger->activeSelf()) << "the whole wave came and died; the way on opens";
    EXPECT_EQ(level().enemyCount, 0);
    EXPECT_TRUE(living().empty());
    EXPECT_FALSE(block(1).blocker->activeSelf());
    EXPECT_GT(player.getComponent<properties>()->health, 0) << "the player lives";
}

}  // namespace
}  // namespace game
