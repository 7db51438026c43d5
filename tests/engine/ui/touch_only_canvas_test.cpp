/*
 * Checks that a canvas stays undrawn and deaf to presses until the input has seen a touch. A frame
 * is stepped before each look at the draw list.
 */
#include "engine/ui/touch_only_canvas.h"

#include "ui_fixture.h"

namespace engine::testing {
namespace {

class TouchOnlyCanvasTest : public UiTest {};

TEST_F(TouchOnlyCanvasTest, TheCanvasDrawsAndTakesPressesOnlyOnceATouchHasBeenSeen) {
    int clicks = 0;
    button("fire", {1000.0f, 100.0f}, {200.0f, 200.0f}, clicks);
    screen.addComponent<ui::TouchOnlyCanvas>();
    runtime.step(0.02);
    EXPECT_TRUE(ui::UiSystem::drawList(runtime).empty()) << "a desktop never touched";
    EXPECT_FALSE(tap({1100.0f, 200.0f}));
    EXPECT_EQ(clicks, 0);

    // The same tap at (1100, 200), the middle of the button, failed above, so only this flag can
    // explain the change.
    runtime.input().scripted().setTouchSeen(true);
    runtime.step(0.02);
    EXPECT_EQ(ui::UiSystem::drawList(runtime).size(), 1u);
    EXPECT_TRUE(tap({1100.0f, 200.0f}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(TouchOnlyCanvasTest, RefusesAnObjectWithoutACanvas) {
    Object& bare = scene.createObject("bare");
    EXPECT_THROW(bare.addComponent<ui::TouchOnlyCanvas>(), std::logic_error);
}

}  // namespace
}  // namespace engine::testing
