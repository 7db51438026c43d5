// The tutorial's hints in the shipped taught level stand aside while a window is open over the
// level and come back once it is closed; the tutorial's own timings run on meanwhile.

#include "game/presentation/covered_canvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene/runtime.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_driver.h"
#include "engine/ui/ui_system.h"
#include "game/combat/health.h"
#include "game/content/game_scenes.h"
#include "game/core/character_sheet.h"
#include "game/core/game_manager.h"
#include "game/loot/loot_window.h"
#include "game/tutorial/tutorial_parent.h"

namespace game {
namespace {

class CoveredCanvasTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 64.0;

    CoveredCanvasTest() : ui(runtime) {
        gameManager::reset();
        characterSheet::reset();
        characterSheet::calculateStats(true);
        gameManager::difficultyModifier = tutorialParent::taughtDifficulty;
        runtime.registerScene(2, buildLevelScene);
        runtime.loadScene(2);
        step();
    }
    ~CoveredCanvasTest() override {
        gameManager::reset();
        characterSheet::reset();
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            runtime.step(kFrame);
    }
    // Whether the UI draws a text reading `words` this frame.
    bool drawn(const std::string& words) {
        for (const engine::ui::UiDrawItem& item : engine::ui::UiSystem::drawList(runtime)) {
            const auto* text = dynamic_cast<const engine::ui::Text*>(item.graphic);
            if (text && text->plainText() == words) return true;
        }
        return false;
    }

    engine::Runtime runtime;
    engine::ui::UiDriver ui;
};

TEST_F(CoveredCanvasTest, TheHintsHideUnderEveryLevelWindowAndComeBackAfter) {
    struct Case {
        const char* window;
        std::function<void()> open;
        std::function<void()> close;
    };
    const auto shown = [](engine::Ref<engine::Object>* window, bool on) {
        return [window, on] { (*window)->setActive(on); };
    };
    const Case cases[] = {
        {"perk roulette", shown(&gameManager::upgradePanel, true),
         shown(&gameManager::upgradePanel, false)},
        {"loot window", [] { gameManager::lootWindow->object().setActive(true); },
         [] { gameManager::lootWindow->object().setActive(false); }},
        {"pause panel", [this] { ui.click("PauseOpener/PauseButton"); },
         [this] { ui.click("PauseMenu/PausePanel/Resume"); }},
        {"inventory", [this] { ui.click("InventoryOpener/OpenInventory"); },
         [this] { ui.click("Inventory/Screen/Close"); }},
        {"game over", shown(&gameManager::gameOverWindow, true),
         shown(&gameManager::gameOverWindow, false)},
    };
    ASSERT_TRUE(drawn("Drag here to move"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        c.open();
        step();
        EXPECT_FALSE(drawn("Drag here to move"));
        EXPECT_FALSE(drawn("Hold here to fire"));
        c.close();
        step();
        EXPECT_TRUE(drawn("Drag here to move")) << "back once the window is closed";
    }
}

// The moving lesson comes two seconds into the level though the roulette covers the canvas
// then; it shows once the roulette is gone.
TEST_F(CoveredCanvasTest, TheTutorialsTimingsRunOnWhileCovered) {
    gameManager::upgradePanel->setActive(true);
    const tutorialParent& tutorial = *runtime.scene().findFirst<tutorialParent>();
    step(130);
    EXPECT_TRUE(tutorial.movingTutorial->activeSelf());
    EXPECT_FALSE(drawn("Drag the stick to move"));
    gameManager::upgradePanel->setActive(false);
    step();
    EXPECT_TRUE(drawn("Drag the stick to move"));
}

}  // namespace
}  // namespace game
