#pragma once
// ScrollView: a viewport (this widget's rectangle) over a content rectangle that holds rows,
// usually stacked by a VerticalLayout on the content. Dragging the viewport moves the content
// within its bounds; rows outside the viewport are clipped and take no presses. The content
// is anchored at the viewport's top left: scrolled to the top, its first row shows first.
// A press on a selectable row (a button in a row) goes to that row, not to the scrolling.

#include "engine/math/math.h"
#include "engine/ui/selectable.h"

namespace engine {
class Object;
class Template;
}  // namespace engine

namespace engine::ui {

class RectTransform;

class ScrollView : public Selectable {
  public:
    ScrollView();

    // The rectangle that holds the rows (a child of the viewport).
    Ref<RectTransform> content;
    bool vertical = true;
    bool horizontal = false;

    // Makes a row from the template as the content's last child.
    Object& addRow(const Template& row);

    // 0 .. 1 in each direction: x 0 at the left end, y 1 at the top (0 at the bottom).
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 position);
    // Moves the content by canvas units (positive y shows rows further down).
    void scrollBy(Vec2 delta);
    // Keeps the content within its bounds; the UiSystem calls it after the layout.
    void clampContent();

    void awake() override;

  protected:
    void onPointerDown(Vec2 canvasPoint) override;
    void onPointerDrag(Vec2 canvasPoint) override;

  private:
    // How far the content can move: content size minus viewport size, at least 0.
    Vec2 range() const;

    Vec2 dragStartPointer_{0.0f};
    Vec2 dragStartContent_{0.0f};
};

}  // namespace engine::ui
