// The game from start-up to a ranked run and back, headless, against the embedded backend.

#include <gtest/gtest.h>

#include <array>

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/prefs.h"
#include "game/combat/shooting.h"
#include "game/online/backend_connection.h"
#include "game/online/http_transport.h"
#include "tests/game/content/game_session_fixture.h"

namespace game {
namespace {

// Frames of 0.1 s of game time: game time runs about twenty times faster than real time.
class GameFlowTest : public testing::GameSessionTest {
  protected:
    // A pause of 4 ms allows at most 250 frames a second, or 25 s of game time; the work done in
    // each frame brings that down.
    GameFlowTest() : GameSessionTest(0.1, std::chrono::milliseconds(4)) {}

    // Hides the base version and calls it first, so the refreshes that took place during sign-in
    // are not counted.
    void startAndSignIn() {
        GameSessionTest::startAndSignIn();
        refreshCounter = PlayFabSaves::updateLoop.add([this] { ++refreshes; });
    }

    int refreshes = 0;
    engine::ListenerHandle refreshCounter;
};

TEST_F(GameFlowTest, StartsSignsInByDeviceIdPlaysARankedRunAndComesBackToTheMenu) {
    startAndSignIn();
    EXPECT_EQ(runtime.scene().buildIndex(), 1);
    // The fallback of -1 tells a setting that was never stored from one stored as 0.
    EXPECT_EQ(runtime.prefs().getInt("Shadows", -1), 1);
    EXPECT_EQ(runtime.prefs().getInt("HighFPS", -1), 0);
    EXPECT_EQ(runtime.targetFrameRate(), 30);
    EXPECT_FALSE(ui.visible("MainMenu/LoginPanel"));
    // The second tutorial stage finished.
    seedProfile(nlohmann::json::object(), {{"HighestDifficulty", 6}});
    // Seeding writes to the backend's database and not to the game, so the value shows only once a
    // profile refresh has fetched it.
    ASSERT_TRUE(playUntil([] { return PlayFabSaves::highestDifficulty == 6; }));
    EXPECT_TRUE(ui.visible("MainMenu/Levels/Card2")) << "the difficulty-6 card opens";
    EXPECT_FALSE(ui.visible("MainMenu/Levels/Card3"));

    click("MainMenu/Levels/Card2/Ranked");
    ASSERT_EQ(runtime.scene().buildIndex(), SceneSystem::levelIndex);
    EXPECT_EQ(gameManager::difficultyModifier, 6);
    EXPECT_EQ(SceneSystem::levelMoneyReward, 21);
    EXPECT_TRUE(gameManager::controlFreak);

    // A level takes a while: each level's difficulty reaches the backend before the next one.
    SceneSystem::nextLevel();
    ASSERT_TRUE(playUntil([this] { return game.connection().transport().pending() == 0; }));
    SceneSystem::nextLevel();
    runtime.step(0.1);
    // Two levels on from 6, each raising the difficulty by one.
    EXPECT_EQ(gameManager::difficultyModifier, 8);

    SceneSystem::backToMain();
    runtime.step(0.1);
    ASSERT_EQ(runtime.scene().buildIndex(), 1);
    EXPECT_FALSE(ui.visible("MainMenu/LoginPanel")) << "still signed in after the run";
    // Taken after the return to the menu, so refreshes during the run do not count towards the
    // limit of two.
    const int before = refreshes;
    ASSERT_TRUE(playUntil([] { return PlayFabSaves::highestDifficulty == 8; }));
    EXPECT_LE(refreshes - before, 2) << "the backend's value shows at the second refresh";
    EXPECT_TRUE(ui.visible("MainMenu/Levels/Card2"));
}

TEST_F(GameFlowTest, RankedRunsAboveTheTutorialsCostEnergyOnceBought) {
    startAndSignIn();
    seedProfile({{"CC", 40}}, {{"HighestDifficulty", 11}});
    // Both values are awaited before buying: the purchase needs the coins, and the cards depend on
    // the difficulty.
    ASSERT_TRUE(playUntil(
        [] { return PlayFabSaves::cyberCoins == 40 && PlayFabSaves::highestDifficulty == 11; }));
    PlayFabSaves::BuyEnergy(5, 30);
    ASSERT_TRUE(playUntil([] { return PlayFabSaves::energy == 5; }));
    EXPECT_FALSE(ui.visible("MainMenu/Levels/Card0")) << "tutorial cards go at 11";
    EXPECT_TRUE(ui.visible("MainMenu/Levels/Card3/EnergyCost"));

    click("MainMenu/Levels/Card3/Ranked");
    ASSERT_EQ(runtime.scene().buildIndex(), SceneSystem::levelIndex);
    SceneSystem::backToMain();
    // The run uses up the 5 energy just bought. The coins stay at 10, which is 40 less the price
    // of 30, so the run itself costs none.
    ASSERT_TRUE(playUntil([] { return PlayFabSaves::energy == 0; }));
    EXPECT_EQ(PlayFabSaves::cyberCoins, 10);
}

TEST_F(GameFlowTest, TheBackKeyPausesARunWhoseMainMenuButtonLeadsBackToTheMenu) {
    startAndSignIn();
    SceneSystem::startGame(3);
    frame();
    ASSERT_EQ(runtime.scene().buildIndex(), SceneSystem::levelIndex);
    engine::ScriptedInput& input = runtime.input().scripted();
    // The key is down for one frame and up for the next, which makes a single press.
    input.setKey(engine::Key::Escape, true);
    frame();
    input.setKey(engine::Key::Escape, false);
    frame();
    ASSERT_TRUE(ui.visible("PauseMenu/PausePanel"));
    EXPECT_FALSE(gameManager::controlFreak->activeSelf());

    // Nothing moves while paused, whatever the player holds.
    engine::Object& player = *gameManager::playerReference;
    const engine::Vec3 standing = player.transform().position();
    // A copy, so it keeps the counts from before the buttons are held.
    const std::array<int32_t, 2> magazines = player.getComponent<shooting>()->currentMag;
    input.setAxis("Vertical", 1.0f);
    input.setButton("Fire1", true);
    input.setButton("Fire2", true);
    // 20 frames of 0.1 s are 2 s of play, so movement, a shot or a swap that got through the pause
    // would have time to show.
    for (int i = 0; i < 20; ++i)
        frame();
    // The inputs are let go before the checks and the click, so nothing is still held when the run
    // is left.
    input.setAxis("Vertical", 0.0f);
    input.setButton("Fire1", false);
    input.setButton("Fire2", false);
    frame();
    EXPECT_EQ(player.transform().position(), standing);
    EXPECT_TRUE(player.getComponent<shooting>()->primaryWeapon) << "no swap";
    EXPECT_EQ(player.getComponent<shooting>()->currentMag, magazines) << "no shot";

    click("PauseMenu/PausePanel/MainMenu");
    ASSERT_EQ(runtime.scene().buildIndex(), 1);
    // A time scale back at 1 shows that the pause ended with the run and did not follow the player
    // into the menu.
    EXPECT_EQ(runtime.time().timeScale(), 1.0f);
    EXPECT_FALSE(ui.visible("MainMenu/LoginPanel")) << "still signed in after the run";
}

}  // namespace
}  // namespace game
