/*
 * Covers panels that open over a backdrop and close on the back key, the notice shown for an empty
 * list, and a canvas that expands to fit its window. Opening a panel shows its backdrop, which
 * takes presses over the window, and puts the panel on top of those already open. A back press
 * goes to the topmost panel, whose own handler hides it, and the one below becomes topmost.
 */
#include "engine/ui/modal_panel.h"

#include "engine/ui/empty_list_notice.h"
#include "ui_fixture.h"

#include <optional>

namespace engine::testing {
namespace {

// Builds closed panels on the shared UI fixture. The backdrop is created before its panel, so the
// panel is drawn over it, and the back handler does the closing: the panel component reports the
// key and the test's callback deactivates the object. tapBack() spends one step with the key down
// and one with it up, so that the next call is a fresh press.
class ModalPanelTest : public UiTest {
  protected:
    // A full-window backdrop and a panel over it that the back key closes.
    ui::ModalPanel& modal(const std::string& name) {
        Object& backdrop = box(name + "Backdrop", {0.0f, 0.0f}, {1280.0f, 720.0f});
        backdrop.addComponent<ui::Image>();
        Object& panel = box(name, {340.0f, 160.0f}, {600.0f, 400.0f});
        panel.addComponent<ui::Image>();
        auto& made = panel.addComponent<ui::ModalPanel>();
        made.backdrop = &backdrop;
        made.onBack.add([&panel] { panel.setActive(false); });
        panel.setActive(false);
        return made;
    }
    void tapBack() {
        runtime.input().scripted().setKey(Key::Escape, true);
        runtime.step(0.02);
        runtime.input().scripted().setKey(Key::Escape, false);
        runtime.step(0.02);
    }
};

TEST_F(ModalPanelTest, TheBackdropFollowsThePanelAndTakesThePressesMeantForWhatLiesBelow) {
    int clicks = 0;
    button("below", {0.0f, 0.0f}, {200.0f, 100.0f}, clicks);
    ui::ModalPanel& stats = modal("stats");
    Object& backdrop = *stats.backdrop;
    EXPECT_FALSE(backdrop.activeSelf());
    stats.object().setActive(true);
    EXPECT_TRUE(backdrop.activeSelf());
    // The tap still counts as taken by the UI, though no button hears it.
    EXPECT_TRUE(tap({100.0f, 50.0f}));
    EXPECT_EQ(clicks, 0) << "the backdrop covers the button";
    stats.object().setActive(false);
    EXPECT_FALSE(backdrop.activeSelf());
    tap({100.0f, 50.0f});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ModalPanelTest, EachBackKeyPressClosesTheTopmostPanelAlone) {
    ui::ModalPanel& first = modal("first");
    ui::ModalPanel& second = modal("second");
    first.object().setActive(true);
    second.object().setActive(true);
    // Both panels are open, and the one activated last is on top.
    EXPECT_EQ(ui::ModalPanel::topmost(), &second);
    tapBack();
    EXPECT_FALSE(second.object().activeSelf());
    EXPECT_TRUE(first.object().activeSelf()) << "one panel per press";
    EXPECT_EQ(ui::ModalPanel::topmost(), &first);
    tapBack();
    EXPECT_FALSE(first.object().activeSelf());
    EXPECT_EQ(ui::ModalPanel::topmost(), nullptr);
}

// A runtime made where a finished one stood counts its frames from the start again; a press it
// reads in the frame the old one had reached is still its own.
TEST(ModalPanelBackKey, EachRuntimeTakesItsOwnPressOnce) {
    std::optional<Runtime> runtime;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // emplace() destroys the previous runtime and builds the new one in the same storage, so
        // both have the same address. Each run takes the same two steps, so the frame counts match
        // as well; a record of the last press by address and frame alone would refuse the second
        // run.
        runtime.emplace();
        runtime->input().scripted().setKey(Key::Escape, true);
        runtime->step(0.02);
        runtime->input().scripted().setKey(Key::Escape, false);
        runtime->step(0.02);
        EXPECT_TRUE(ui::ModalPanel::takeBackPress(*runtime));
        EXPECT_FALSE(ui::ModalPanel::takeBackPress(*runtime)) << "one press, one taker";
    }
}

TEST_F(ModalPanelTest, AnEmptyListSaysSoUntilItHoldsARow) {
    Object& list = box("list", {0.0f, 0.0f}, {400.0f, 400.0f});
    Object& content = box("Content", {0.0f, 0.0f}, {400.0f, 400.0f}, &list);
    Object& notice = box("Empty", {0.0f, 0.0f}, {400.0f, 60.0f}, &list);
    auto& watch = list.addComponent<ui::EmptyListNotice>();
    watch.content = &content;
    watch.notice = &notice;
    // The notice is brought up to date during a step, so each change to the rows is followed by
    // one before checking.
    runtime.step(0.02);
    EXPECT_TRUE(notice.activeSelf());
    Object& row = box("row", {0.0f, 0.0f}, {400.0f, 60.0f}, &content);
    runtime.step(0.02);
    EXPECT_FALSE(notice.activeSelf());
    row.setActive(false);
    runtime.step(0.02);
    EXPECT_TRUE(notice.activeSelf()) << "hidden rows do not count";
}

TEST_F(ModalPanelTest, AnExpandingCanvasAlwaysShowsItsWholeReferenceRectangle) {
    struct Case {
        Vec2 window;
        float scale;
        Vec2 size;
    };
    canvas.referenceResolution = {1920.0f, 1080.0f};
    canvas.scaling = ui::CanvasScaling::Expand;
    // The scale is the smaller of the two window-to-reference ratios. For 800 x 600 these are 800
    // / 1920 = 0.4167 and 600 / 1080 = 0.5556; taking 0.4167 gives a canvas of 1920 x 1440, which
    // has spare height and cuts nothing off.
    for (const Case& c : {Case{{1280.0f, 720.0f}, 2.0f / 3.0f, {1920.0f, 1080.0f}},
                          Case{{2400.0f, 1080.0f}, 1.0f, {2400.0f, 1080.0f}},
                          Case{{800.0f, 600.0f}, 800.0f / 1920.0f, {1920.0f, 1440.0f}}}) {
        ui::UiSystem::setScreenSize(c.window);
        EXPECT_FLOAT_EQ(canvas.scaleFactor(), c.scale);
        // The size comes from dividing by a rounded scale, so it is compared with a tolerance.
        EXPECT_NEAR(canvas.size().x, c.size.x, 1e-2f);
        EXPECT_NEAR(canvas.size().y, c.size.y, 1e-2f);
    }
}

}  // namespace
}  // namespace engine::testing
