/*
 * Builds a scrolling list of eight rows and checks stacking, clipping of presses and dragging.
 * Each row is made from a template and added through the view, the vertical layout places the rows
 * from the top down, and the view moves the content under a fixed viewport. The offset runs from 0
 * at the top to content height minus viewport height at the bottom, while the normalised position
 * runs the other way, from 1 to 0.
 */
#include "engine/ui/scroll_view.h"
#include "engine/scene/template.h"
#include "engine/ui/vertical_layout.h"

#include "ui/ui_fixture.h"

namespace engine {
namespace {

// A friends list: a 300 x 200 viewport over rows 50 units tall with 10 units between them.
class ScrollViewTest : public engine::testing::UiTest {
  protected:
    Object& viewport = box("friendScrollView", {100, 100}, {300, 200});
    Object& contentObject = box("content", {0, 0}, {0, 0}, &viewport);  // as wide as the viewport
    ui::ScrollView* view = nullptr;
    std::vector<int> clicks = std::vector<int>(8, 0);

    void SetUp() override {
        viewport.addComponent<ui::Image>();
        auto& stack = contentObject.addComponent<ui::VerticalLayout>();
        stack.spacing = 10.0f;
        auto& scroller = viewport.addComponent<ui::ScrollView>();
        scroller.content = *contentObject.getComponent<ui::RectTransform>();
        view = &scroller;
        for (int i = 0; i < 8; ++i) {
            // Each row captures its own i by value, so its click is counted in its own slot of
            // clicks. The zero width is stretched to the viewport by the layout.
            const Template row("row", [this, i](Object& root) {
                root.addComponent<ui::RectTransform>().sizeDelta = {0.0f, 50.0f};
                root.addComponent<ui::Image>();
                root.addComponent<ui::Button>().onClick.add([this, i] { ++clicks[i]; });
                root.createChild("playerNameText")
                    .addComponent<ui::Text>("friend " + std::to_string(i));
            });
            view->addRow(row);
        }
    }
};

TEST_F(ScrollViewTest, RowsFromTemplatesStackFromTheTop) {
    // No step has run yet, so the layout is asked for directly before rectangles are read.
    ui::UiSystem::layout(runtime);
    ASSERT_EQ(contentObject.transform().childCount(), 8u);
    // Eight rows: 8 * 50 + 7 * 10 = 470 units of content.
    EXPECT_FLOAT_EQ(view->content->canvasRect().size.y, 470.0f);
    const ui::Rect first =
        contentObject.transform().child(0).object().getComponent<ui::Button>()->screenRect();
    const ui::Rect second =
        contentObject.transform().child(1).object().getComponent<ui::Button>()->screenRect();
    // The viewport's top edge is at 100 + 200 = 300, so the first row starts at 300 - 50 = 250 and
    // the second at 250 - 10 - 50 = 190.
    EXPECT_EQ(first, (ui::Rect{{100, 250}, {300, 50}}));
    EXPECT_EQ(second, (ui::Rect{{100, 190}, {300, 50}}));
    EXPECT_FLOAT_EQ(view->normalizedPosition().y, 1.0f);
}

TEST_F(ScrollViewTest, OnlyRowsInsideTheViewportTakePresses) {
    tap({200, 270});
    EXPECT_EQ(clicks[0], 1);
    tap({200, 150});  // row 2 spans 130 .. 180 but also lies in view
    EXPECT_EQ(clicks[2], 1);
    tap({200, 60});  // below the viewport, where row 3 would be drawn
    EXPECT_EQ(clicks[3], 0);
}

TEST_F(ScrollViewTest, DraggingScrollsWithinTheContent) {
    // Rows that take no presses let the drag reach the list itself.
    for (std::size_t i = 0; i < 8; ++i)
        contentObject.transform().child(i).object().getComponent<ui::Image>()->raycastTarget =
            false;
    runtime.input().scripted().setPointer(true, {200, 150});
    runtime.step(0.02);
    runtime.input().scripted().setPointer(true, {200, 250});  // drag up by 100
    runtime.step(0.02);
    EXPECT_FLOAT_EQ(view->content->anchoredPosition.y, 100.0f);
    // The pointer is now 750 above where it was pressed, but the offset stops at its limit.
    runtime.input().scripted().setPointer(true, {200, 900});  // far past the end
    runtime.step(0.02);
    EXPECT_FLOAT_EQ(view->content->anchoredPosition.y, 270.0f);  // 470 - 200
    EXPECT_FLOAT_EQ(view->normalizedPosition().y, 0.0f);
    runtime.input().scripted().setPointer(false, {200, 900});
    runtime.step(0.02);

    view->setNormalizedPosition({0.0f, 0.5f});
    // Halfway along the 270 units of travel.
    EXPECT_FLOAT_EQ(view->content->anchoredPosition.y, 135.0f);
    // A large negative scroll stops at offset 0, the top of the list.
    view->scrollBy({0.0f, -1000.0f});
    EXPECT_FLOAT_EQ(view->normalizedPosition().y, 1.0f);
}

}  // namespace
}  // namespace engine
