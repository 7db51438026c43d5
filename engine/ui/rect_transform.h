#pragma once
// RectTransform: the rectangle of a UI object inside its parent's rectangle. Units are canvas
// units (see Canvas); the origin is the bottom left, y grows upwards.
//
//   anchorMin/anchorMax  corners of the anchor box, as fractions of the parent rectangle;
//   pivot                the point of this rectangle (fractions of its size) that is placed;
//   anchoredPosition     offset of the pivot from the anchor box's point at the pivot fractions;
//   sizeDelta            size beyond the anchor box (equal anchors: the size itself).
//
// The rectangle of an object that carries a root Canvas is the whole canvas. The object's
// Transform is not used by the layout.

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine::ui {

struct Rect {
    Vec2 min{0.0f};
    Vec2 size{0.0f};

    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    // Edges included.
    bool contains(Vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x &&
               point.y <= min.y + size.y;
    }
    Rect scaled(float factor) const { return {min * factor, size * factor}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f};

    // This rectangle inside a parent rectangle.
    Rect rectIn(const Rect& parent) const;
    // This rectangle in canvas units, through the chain of parent RectTransforms up to the
    // root canvas. Throws std::logic_error naming the object when it is not under a canvas.
    Rect canvasRect() const;

    // Shorthands: a fixed-size box anchored at one point of the parent, and a box that
    // stretches over the parent with insets (left, bottom, right, top).
    void anchorAt(Vec2 anchor, Vec2 size, Vec2 position = Vec2{0.0f});
    void stretch(Vec4 insets = Vec4{0.0f});
};

}  // namespace engine::ui
