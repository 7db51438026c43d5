/*
 * Computes layout rectangles on demand: canvasRect() climbs to the nearest rectangle or root
 * canvas and applies rectIn() on the way back down. Nothing is cached, so changed anchors count at
 * the next call.
 */
#include "engine/ui/rect_transform.h"

#include "engine/scene/object.h"
#include "engine/ui/canvas.h"

#include <fmt/core.h>

#include <stdexcept>

namespace engine::ui {

// Example: parent 800 x 600 at the origin, anchors and pivot (1, 1), size 100 x 50, position (-10,
// -10): the pivot lands at (790, 590), the minimum at (690, 540).
Rect RectTransform::rectIn(const Rect& parent) const {
    const Vec2 boxMin = parent.min + anchorMin * parent.size;
    const Vec2 boxMax = parent.min + anchorMax * parent.size;
    const Vec2 size = (boxMax - boxMin) + sizeDelta;
    const Vec2 pivotPoint = boxMin + (boxMax - boxMin) * pivot + anchoredPosition;
    return {pivotPoint - size * pivot, size};
}

Rect RectTransform::canvasRect() const {
    if (const Canvas* canvas = getComponent<Canvas>(); canvas && canvas->isRoot())
        return {Vec2{0.0f}, canvas->size()};
    for (const Transform* up = transform().parent(); up; up = up->parent()) {
        // Ancestors with neither component are skipped.
        if (const auto* parentRect = up->object().getComponent<RectTransform>())
            return rectIn(parentRect->canvasRect());
        if (const Canvas* canvas = up->object().getComponent<Canvas>(); canvas && canvas->isRoot())
            return rectIn({Vec2{0.0f}, canvas->size()});
    }
    throw std::logic_error(fmt::format("UI object \"{}\" is not under a canvas", object().name()));
}

void RectTransform::anchorAt(Vec2 anchor, Vec2 size, Vec2 position) {
    anchorMin = anchorMax = anchor;
    pivot = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

void RectTransform::stretch(Vec4 insets) {
    anchorMin = Vec2{0.0f};
    anchorMax = Vec2{1.0f};
    pivot = Vec2{0.5f};
    // With a centred pivot, the offset is half the inset difference: left 10 and right 30 in a
    // width of 800 give offset -10 and width 760, spanning 10 to 770.
    anchoredPosition = Vec2{(insets.x - insets.z) * 0.5f, (insets.y - insets.w) * 0.5f};
    sizeDelta = Vec2{-(insets.x + insets.z), -(insets.y + insets.w)};
}

}  // namespace engine::ui
