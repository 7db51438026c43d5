// A run that ends, played headless from the main menu against the embedded backend: the player
// dies in the first card's level, revives by watching the rewarded video, dies again and, with
// the run's revive used, is counted down back to the main menu.

#include <gtest/gtest.h>

#include "game/combat/health.h"
#include "game/combat/movement.h"
#include "game/combat/properties.h"
#include "game/run/game_over.h"
#include "tests/game/content/game_session_fixture.h"

namespace game {
namespace {

class RunEndPlayTest : public testing::GameSessionTest {
  protected:
    RunEndPlayTest() : GameSessionTest(1.0 / 30.0, std::chrono::milliseconds(1)) {}

    static engine::Object& player() { return *gameManager::playerReference; }
    static bool alive() { return player().getComponent<properties>()->health > 0; }
    static void die() { player().getComponent<health>()->applyDamage(1000000000); }
};

TEST_F(RunEndPlayTest, APlayerDiesRevivesByVideoDiesAgainAndLandsInTheMainMenu) {
    startAndSignIn();
    click("MainMenu/Levels/Card0/Play");
    ASSERT_EQ(runtime.scene().buildIndex(), SceneSystem::levelIndex);
    frame();
    ASSERT_TRUE(gameManager::playerReference);
    EXPECT_FALSE(ui.visible("GameOverCanvas/GameOver"));

    die();
    frame();
    ASSERT_TRUE(ui.visible("GameOverCanvas/GameOver"));
    EXPECT_EQ(ui.text("GameOverCanvas/GameOver/Subtitle"), gameOver::reviveOffered);
    ASSERT_TRUE(ui.visible("GameOverCanvas/GameOver/ReviveVideo")) << "a video is ready";
    click("GameOverCanvas/GameOver/ReviveVideo");
    EXPECT_FALSE(ui.visible("GameOverCanvas/GameOver")) << "closed while the video plays";
    ASSERT_TRUE(playUntil([] { return alive(); })) << "the finished video revives";
    EXPECT_TRUE(player().getComponent<movement>()->isAlive);
    EXPECT_TRUE(SceneSystem::hasRevivedOnce);
    for (int i = 0; i < 30; ++i)
        frame();

    die();
    frame();
    ASSERT_TRUE(ui.visible("GameOverCanvas/GameOver"));
    EXPECT_EQ(ui.text("GameOverCanvas/GameOver/Subtitle"), gameOver::outOfRevives);
    EXPECT_FALSE(ui.visible("GameOverCanvas/GameOver/ReviveVideo"));
    EXPECT_FALSE(ui.visible("GameOverCanvas/GameOver/Revive"));
    ASSERT_TRUE(
        playUntil([this] { return runtime.scene().buildIndex() == SceneSystem::mainIndex; }));
    EXPECT_TRUE(ui.visible("MainMenu/Levels/Card0/Play")) << "back in the menu, ready to play";
}

}  // namespace
}  // namespace game
