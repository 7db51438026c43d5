#include "game/presentation/popup.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/input/scripted_input.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_driver.h"
#include "game/content/notice_popup.h"

namespace game {
namespace {

// A notice shows its text over the screen and is gone, its whole canvas, once the player
// closes it by its button or by the back key; a second notice is a popup of its own.
TEST(PopupTest, ANoticeShowsItsTextAndIsDestroyedWhenClosed) {
    struct Case {
        const char* name;
        std::function<void(engine::Runtime&)> close;
    };
    const Case cases[] = {
        {"OK button", [](engine::Runtime& r) { engine::ui::UiDriver(r).click("Notice/Panel/OK"); }},
        {"back key",
         [](engine::Runtime& r) {
             r.input().scripted().setKey(engine::Key::Escape, true);
             r.step(0.02);
             r.input().scripted().setKey(engine::Key::Escape, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime runtime;
        engine::ui::UiDriver ui(runtime);
        showNotice(runtime.scene(), "The video did not finish.");
        runtime.step(0.02);
        ASSERT_TRUE(ui.visible("Notice/Panel"));
        EXPECT_EQ(ui.text("Notice/Panel/Text"), "The video did not finish.");
        EXPECT_TRUE(ui.visible("Notice/PanelBackdrop")) << "presses below are taken";

        c.close(runtime);
        runtime.step(0.02);
        EXPECT_EQ(runtime.scene().find("Notice", true), nullptr);

        popup& again = showNotice(runtime.scene(), "first");
        again.displayNotice("second");
        runtime.step(0.02);
        EXPECT_EQ(ui.text("Notice/Panel/Text"), "second");
    }
}

}  // namespace
}  // namespace game
