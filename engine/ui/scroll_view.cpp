/*
 * Scrolls by moving the content's anchored position; dragging, scrollBy() and
 * setNormalizedPosition() all write it and then call clampContent(). The position itself is the
 * only scroll state, apart from the two points remembered when a drag starts.
 */
#include "engine/ui/scroll_view.h"

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "engine/ui/rect_transform.h"

#include <fmt/core.h>

#include <stdexcept>

namespace engine::ui {

ScrollView::ScrollView() {
    // A list does not change colour while it is dragged.
    colors.highlighted = colors.pressed = colors.normal;
}

Object& ScrollView::addRow(const Template& row) {
    if (!content) {
        throw std::logic_error(
            fmt::format("scroll view \"{}\" has no content to add rows to", object().name()));
    }
    return scene().instantiate(row, Vec3{0.0f}, kIdentity, &content->object());
}

Vec2 ScrollView::range() const {
    if (!content) return Vec2{0.0f};
    const Rect view = rect().canvasRect();
    const Rect held = content->canvasRect();
    // Content smaller than the viewport gives 0, so it cannot move.
    return glm::max(held.size - view.size, Vec2{0.0f});
}

void ScrollView::clampContent() {
    // Without a canvas, canvasRect() in range() would throw.
    if (!content || !canvas()) return;
    // Scrolling measures from the viewport's top left, whatever the content was given.
    content->anchorMin = {0.0f, 1.0f};
    // A list that does not scroll sideways stretches with the viewport's width.
    content->anchorMax = {horizontal ? 0.0f : 1.0f, 1.0f};
    content->pivot = {0.0f, 1.0f};
    // Measured after the anchors are set, because they affect the content's size.
    const Vec2 limit = range();
    Vec2& at = content->anchoredPosition;
    at.x = horizontal ? std::clamp(at.x, -limit.x, 0.0f) : 0.0f;
    // y grows upwards, so raising the content shows lower rows: content 1000 in a viewport of 400
    // moves from 0 to 600.
    at.y = vertical ? std::clamp(at.y, 0.0f, limit.y) : 0.0f;
}

Vec2 ScrollView::normalizedPosition() const {
    if (!content) return {0.0f, 1.0f};
    const Vec2 limit = range();
    const Vec2 at = content->anchoredPosition;
    // At y 150 of 600 this gives 0.75. A direction without range reports its left or top end,
    // which also avoids dividing by zero.
    return {limit.x > 0.0f ? -at.x / limit.x : 0.0f, limit.y > 0.0f ? 1.0f - at.y / limit.y : 1.0f};
}

void ScrollView::setNormalizedPosition(Vec2 position) {
    if (!content) return;
    const Vec2 limit = range();
    content->anchoredPosition = {-clamp01(position.x) * limit.x,
                                 (1.0f - clamp01(position.y)) * limit.y};
    clampContent();
}

void ScrollView::scrollBy(Vec2 delta) {
    if (!content) return;
    // x is negated because showing what lies further right means moving the content left.
    content->anchoredPosition += Vec2{-delta.x, delta.y};
    clampContent();
}

void ScrollView::onPointerDown(Vec2 canvasPoint) {
    dragStartPointer_ = canvasPoint;
    dragStartContent_ = content ? content->anchoredPosition : Vec2{0.0f};
}

void ScrollView::onPointerDrag(Vec2 canvasPoint) {
    if (!content) return;
    // Measured from the start of the drag, so movement beyond a bound does not shift the content's
    // offset from the pointer when it comes back.
    content->anchoredPosition = dragStartContent_ + (canvasPoint - dragStartPointer_);
    clampContent();
}

void ScrollView::awake() {
    Selectable::awake();
    clampContent();
}

}  // namespace engine::ui
