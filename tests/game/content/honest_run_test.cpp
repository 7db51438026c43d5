// A new player's first levels, headless, against the embedded backend: every request the game
// makes on the way is accepted, so the backend ends with exactly what the run earned.

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "game/combat/targeting.h"
#include "game/online/backend_connection.h"
#include "game/online/http_transport.h"
#include "game/run/exit_beacon.h"
#include "game/run/spawn_manager.h"
#include "rules/rewards.h"
#include "tests/game/content/game_session_fixture.h"

namespace game {
namespace {

class HonestRunTest : public testing::GameSessionTest {
  protected:
    HonestRunTest() : GameSessionTest(0.1, std::chrono::milliseconds(4)) {}

    // Clears the level as a player who killed everything would, waits for the exit to open
    // and pay, and walks into it. Whatever a wave still spawns goes at once: the first level's
    // pilot walks on into the next blocks' triggers.
    void clearAndLeave() {
        spawnManager& level = *spawnManager::SpawnManager;
        exitBeacon* exit = runtime.scene().findFirst<exitBeacon>(true);
        ASSERT_TRUE(exit);
        ASSERT_TRUE(playUntil([this, &level, exit] {
            level.totalEnemies = 0;
            level.enemyCount = 0;
            for (auto& enemy : level.tar->allEnemies)
                if (enemy) runtime.scene().destroy(*enemy);
            level.tar->allEnemies.clear();
            return exit->col && exit->col->enabled();
        }));
        waitForTheBackend();
        engine::Collider* body =
            gameManager::playerReference->getComponentInChildren<engine::Collider>();
        ASSERT_TRUE(body);
        const int32_t before = gameManager::difficultyModifier;
        const auto touch = std::make_shared<engine::ListenerHandle>();
        *touch = runtime.frameStarted().add([this, exit, body, touch] {
            runtime.frameStarted().remove(*touch);
            exit->onTriggerEnter(*body);
        });
        frame();
        // Past the roulette of an ordinary level, as its confirm does.
        if (runtime.scene().buildIndex() == SceneSystem::levelIndex &&
            gameManager::difficultyModifier == before) {
            SceneSystem::nextLevel();
        }
        frame();
        frame();
    }

    // Each level's requests reach the backend, and the profile shows them, before the next.
    void waitForTheBackend() {
        ASSERT_TRUE(playUntil([this] { return game.connection().transport().pending() == 0; }));
        const int before = refreshes;
        ASSERT_TRUE(playUntil([this, before] { return refreshes >= before + 2; }));
    }

    int refreshes = 0;
};

TEST_F(HonestRunTest, TheTutorialStagesThroughTheRealBackendAreNeverRefused) {
    startAndSignIn();
    const auto counter = PlayFabSaves::updateLoop.add([this] { ++refreshes; });
    waitForTheBackend();

    click("MainMenu/Levels/Card0/Ranked");
    for (int32_t d = 0; d <= 2; ++d) {
        ASSERT_EQ(gameManager::difficultyModifier, d);
        clearAndLeave();
    }
    ASSERT_EQ(runtime.scene().buildIndex(), 1) << "the first stage ends in the menu";
    waitForTheBackend();
    EXPECT_EQ(PlayFabSaves::highestDifficulty, 3);
    EXPECT_EQ(PlayFabSaves::money, rules::firstStageBonus);

    click("MainMenu/Levels/Card1/Ranked");
    int32_t earned = rules::firstStageBonus;
    for (int32_t d = 3; d <= 5; ++d) {
        ASSERT_EQ(gameManager::difficultyModifier, d);
        earned += rules::levelMoneyReward(d, true);
        clearAndLeave();
    }
    ASSERT_EQ(runtime.scene().buildIndex(), 1) << "the second stage ends in the menu";
    waitForTheBackend();
    EXPECT_EQ(PlayFabSaves::highestDifficulty, 6);
    EXPECT_EQ(PlayFabSaves::money, earned) << "every level's reward was paid";
    PlayFabSaves::updateLoop.remove(counter);
}

}  // namespace
}  // namespace game
