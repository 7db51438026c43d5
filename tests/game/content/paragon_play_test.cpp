// Money earned in a run buys a paragon level in the main menu (which points the player at it
// until then), and the next run starts with it: headless, against the embedded backend.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/physics/collider.h"
#include "game/core/character_sheet.h"
#include "game/run/exit_beacon.h"
#include "tests/game/content/game_session_fixture.h"

namespace game {
namespace {

class ParagonPlayTest : public testing::GameSessionTest {
  protected:
    ParagonPlayTest() : GameSessionTest(1.0 / 30.0, std::chrono::milliseconds(2)) {}

    // The backend takes one difficulty step at a time, as levels are cleared.
    void reachDifficulty(int32_t highest) {
        for (int32_t next = PlayFabSaves::highestDifficulty + 1; next <= highest; ++next) {
            PlayFabSaves::UpdateHighestDifficulty(next);
            ASSERT_TRUE(playUntil([next] { return PlayFabSaves::highestDifficulty == next; }));
        }
    }

    // Two clicks within one frame, faster than any answer can come back.
    void doubleClick(const std::string& button) {
        const auto once = std::make_shared<engine::ListenerHandle>();
        *once = runtime.frameStarted().add([this, button, once] {
            runtime.frameStarted().remove(*once);
            ui.click(button);
            ui.click(button);
        });
        frame();
    }

    // The player steps into the level's exit.
    void touchTheExit() {
        exitBeacon* exit = runtime.scene().findFirst<exitBeacon>(true);
        ASSERT_NE(exit, nullptr);
        auto* body = gameManager::playerReference->getComponentInChildren<engine::Collider>();
        ASSERT_NE(body, nullptr);
        exit->onTriggerEnter(*body);
    }
};

TEST_F(ParagonPlayTest, TheFirstStagesRewardBuysAHealthLevelThatTheNextRunStartsWith) {
    startAndSignIn();
    reachDifficulty(2);
    SceneSystem::startGame(2);
    frame();
    ASSERT_EQ(runtime.scene().buildIndex(), SceneSystem::levelIndex);
    EXPECT_EQ(characterSheet::maxHealth, 753);
    touchTheExit();
    ASSERT_TRUE(playUntil([this] { return runtime.scene().buildIndex() == 1; }));
    ASSERT_TRUE(playUntil([] { return PlayFabSaves::money == 65; }));
    ASSERT_TRUE(playUntil([] { return PlayFabSaves::highestDifficulty == 3; }));
    frame();
    EXPECT_TRUE(ui.visible("ParagonMenu/ParagonHint")) << "the first stage done, none bought";
    EXPECT_TRUE(ui.visible("ParagonMenu/HintArrow"));

    click("ParagonMenu/ParagonButton");
    EXPECT_TRUE(ui.visible("ParagonMenu/ParagonPanel/Health/HintArrow"));
    EXPECT_EQ(ui.text("ParagonMenu/ParagonPanel/Health/Description"), "Health\n753");
    click("ParagonMenu/ParagonPanel/Health/Upgrade");
    EXPECT_EQ(ui.text("ParagonMenu/ParagonPanel/Confirm/Price"), "Upgrade for 65 Coins");
    doubleClick("ParagonMenu/ParagonPanel/Confirm/Buy");
    ASSERT_TRUE(playUntil([] { return PlayFabSaves::maxHealth == 1; }));
    EXPECT_EQ(PlayFabSaves::money, 0) << "bought once, for its price";
    frame();
    EXPECT_FALSE(ui.visible("ParagonMenu/ParagonHint")) << "a level is bought";
    EXPECT_FALSE(ui.visible("ParagonMenu/HintArrow"));
    EXPECT_FALSE(ui.visible("ParagonMenu/ParagonPanel/Health/HintArrow"));
    EXPECT_EQ(ui.text("ParagonMenu/ParagonPanel/Health/Description"), "Health\n846");

    click("MainMenu/Levels/Card1/Play");
    ASSERT_EQ(runtime.scene().buildIndex(), SceneSystem::levelIndex);
    EXPECT_EQ(characterSheet::maxHealth, 846);
    EXPECT_EQ(characterSheet::currentHealth, 846);
}

}  // namespace
}  // namespace game
