/*
 * Checks that a fill amount is held to 0..1, whatever float is asked for, and that a world-space
 * canvas adds its images to the draw list while presses pass it by.
 */
#include "engine/ui/image.h"

#include "ui/ui_fixture.h"

namespace engine {
namespace {

using ImageTest = engine::testing::UiTest;

TEST(ImageFill, TheFillAmountStaysWithinZeroAndOne) {
    struct Case {
        float asked;
        float kept;
    };
    ui::Image fill;
    // The NaN row needs a case of its own: NaN fails every ordered comparison, so a clamp written
    // as two comparisons can let it through.
    for (const Case c : {Case{0.4f, 0.4f}, Case{1.7f, 1.0f}, Case{-0.2f, 0.0f},
                         Case{std::nanf(""), 0.0f}, Case{INFINITY, 1.0f}}) {
        fill.setFillAmount(c.asked);
        EXPECT_FLOAT_EQ(fill.fillAmount(), c.kept) << c.asked;
    }
}

TEST_F(ImageTest, WorldCanvasesAreDrawnButTakeNoPresses) {
    Object& label = scene.createObject("enemy label");
    auto& world = label.addComponent<ui::Canvas>();
    world.mode = ui::CanvasMode::WorldSpace;
    world.referenceResolution = {200.0f, 50.0f};
    Object& back = box("back", {0, 0}, {200, 50}, &label);
    back.addComponent<ui::Image>();
    int clicks = 0;
    button("screen button", {0, 0}, {100, 100}, clicks);

    const std::vector<ui::UiDrawItem> items = ui::UiSystem::drawList(runtime);
    ASSERT_EQ(items.size(), 2u);
    const auto worldItem =
        std::find_if(items.begin(), items.end(),
                     [&](const ui::UiDrawItem& item) { return item.canvas == &world; });
    ASSERT_NE(worldItem, items.end());
    EXPECT_EQ(worldItem->rect, (ui::Rect{{0, 0}, {200, 50}}));  // canvas units on its plane
    EXPECT_EQ(world.scaleFactor(), 1.0f);

    EXPECT_TRUE(tap({20, 20}));
    EXPECT_EQ(clicks, 1);
    // The point (150, 30) is inside the label's 200 x 50 rectangle but right of the 100-wide
    // button, so nothing takes it.
    EXPECT_FALSE(tap({150, 30}));  // where only the world label's rectangle would be
}

}  // namespace
}  // namespace engine
