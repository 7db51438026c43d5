// A run played from the main menu and left: the menu that opens after it shows the results and
// the run's score reaches the account's statistics, its gold and the global leaderboard.

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "game/core/run_record.h"
#include "game/run/exit_beacon.h"
#include "game/run/run_results.h"
#include "tests/game/content/game_session_fixture.h"

namespace game {
namespace {

class RunResultsTest : public testing::GameSessionTest {
  protected:
    RunResultsTest() : GameSessionTest(1.0 / 30.0, std::chrono::milliseconds(2)) {}

    // As the profile's last refresh read them.
    static int32_t statistic(const std::string& name) {
        // Looks the name up with find, so asking for a statistic that has not arrived yet gives 0
        // and adds no entry to playerData, however often the polling below repeats it.
        const auto found = PlayFabSaves::playerData.find(name);
        return found == PlayFabSaves::playerData.end() ? 0 : found->second;
    }
};

TEST_F(RunResultsTest, AFinishedRunShowsItsResultsAndLeavesItsScoreOnTheLeaderboard) {
    startAndSignIn();
    EXPECT_FALSE(ui.visible("MenuPanels/ResultsPanel")) << "no run yet";
    click("MainMenu/Levels/Card0/Play");
    ASSERT_EQ(runtime.scene().buildIndex(), SceneSystem::levelIndex);
    frame();
    // What the level would count: three kills and its exit opening.
    for (int i = 0; i < 3; ++i)
        runRecord::enemyKilled(gameManager::difficultyModifier);
    // Kills and clears count only while a run is under way, so they have to be recorded before
    // backToMain. A kill scores 10 plus the difficulty, 13 at difficulty 3 for example, so the 80
    // expected next depends on the difficulty that the first card starts with.
    runRecord::levelCleared(gameManager::difficultyModifier);
    ASSERT_EQ(runRecord::score, 80);

    SceneSystem::backToMain();
    ASSERT_TRUE(playUntil([this] { return ui.visible("MenuPanels/ResultsPanel"); }));
    EXPECT_EQ(ui.text("MenuPanels/ResultsPanel/Title"), runResults::runOverHeading);
    // The gold fits one coin for each full 20 points: 80 / 20 = 4.
    const std::pair<const char*, const char*> figures[] = {
        {"Levels", "1"}, {"Kills", "3"}, {"Score", "80"}, {"Gold", "4"}};
    for (const auto& [row, value] : figures)
        EXPECT_EQ(ui.text(std::string("MenuPanels/ResultsPanel/") + row + "/Value"), value) << row;

    // The panel can be up before the account has the new figures, so this polls the refreshed
    // profile until score, levels and gold agree in the same frame.
    ASSERT_TRUE(playUntil([] {
        return statistic("HightScore") == 80 && statistic("Level") == 1 &&
               PlayFabSaves::virtualCurrency["GO"] == 4;
    })) << "score, levels and gold reach the account";

    click("MenuPanels/ResultsPanel/Continue");
    EXPECT_FALSE(ui.visible("MenuPanels/ResultsPanel"));
    click("OnlineMenu/Buttons/Leaderboard");
    // The listing takes frames to arrive, so the row is waited for before its score is read.
    ASSERT_TRUE(playUntil([this] {
        return ui.visible("Leaderboards/LeaderboardPanel/Rows/Content/LeaderboardListing");
    }));
    EXPECT_EQ(ui.text("Leaderboards/LeaderboardPanel/Rows/Content/LeaderboardListing/Score"), "80");
    EXPECT_FALSE(ui.visible("Leaderboards/LeaderboardPanel/Rows/Empty"));
}

TEST_F(RunResultsTest, TheExitOfATutorialStageShowsTheStageCompleteBeforeTheMenu) {
    startAndSignIn();
    SceneSystem::startGame(2);
    frame();
    ASSERT_EQ(runtime.scene().buildIndex(), SceneSystem::levelIndex);
    // The beacon's trigger callback is called directly with one of the player's colliders, which
    // spares the test from steering the player to the exit. The clear is recorded by hand first,
    // because the panel's level count of 1 comes from it.
    exitBeacon* exit = runtime.scene().findFirst<exitBeacon>(true);
    ASSERT_NE(exit, nullptr);
    runRecord::levelCleared(gameManager::difficultyModifier);  // as its opening counts it
    auto* body = gameManager::playerReference->getComponentInChildren<engine::Collider>();
    ASSERT_NE(body, nullptr);
    exit->onTriggerEnter(*body);
    ASSERT_TRUE(playUntil([this] { return ui.visible("MenuPanels/ResultsPanel"); }));
    EXPECT_EQ(ui.text("MenuPanels/ResultsPanel/Title"), runResults::stageCompleteHeading);
    EXPECT_EQ(ui.text("MenuPanels/ResultsPanel/Levels/Value"), "1");
}

}  // namespace
}  // namespace game
