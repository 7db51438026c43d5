// A run played from the main menu and left: the menu that opens after it shows the results and
// the run's score reaches the account's statistics, its gold and the global leaderboard.

#include <gtest/gtest.h>

#include "game/core/run_record.h"
#include "tests/game/content/game_session_fixture.h"

namespace game {
namespace {

class RunResultsTest : public testing::GameSessionTest {
  protected:
    RunResultsTest() : GameSessionTest(1.0 / 30.0, std::chrono::milliseconds(2)) {}

    // As the profile's last refresh read them.
    static int32_t statistic(const std::string& name) {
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
    runRecord::levelCleared(gameManager::difficultyModifier);
    ASSERT_EQ(runRecord::score, 80);

    SceneSystem::backToMain();
    ASSERT_TRUE(playUntil([this] { return ui.visible("MenuPanels/ResultsPanel"); }));
    const std::string summary = ui.text("MenuPanels/ResultsPanel/Summary");
    for (const char* line : {"Levels cleared: 1", "Kills: 3", "Score: 80", "Gold earned: 4"})
        EXPECT_NE(summary.find(line), std::string::npos) << line << " in " << summary;

    ASSERT_TRUE(playUntil([] {
        return statistic("HightScore") == 80 && statistic("Level") == 1 &&
               PlayFabSaves::virtualCurrency["GO"] == 4;
    })) << "score, levels and gold reach the account";

    click("MenuPanels/ResultsPanel/Close");
    EXPECT_FALSE(ui.visible("MenuPanels/ResultsPanel"));
    click("OnlineMenu/Buttons/Leaderboard");
    ASSERT_TRUE(playUntil([this] {
        return ui.visible("Leaderboards/LeaderboardPanel/Rows/Content/LeaderboardListing");
    }));
    EXPECT_EQ(ui.text("Leaderboards/LeaderboardPanel/Rows/Content/LeaderboardListing/Score"), "80");
    EXPECT_FALSE(ui.visible("Leaderboards/LeaderboardPanel/Rows/Empty"));
}

}  // namespace
}  // namespace game
