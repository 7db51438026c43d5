#pragma once
// Widget: base of the UI components (graphics, buttons, toggles, sliders, fields, scroll
// views). A widget lives on an object with a RectTransform (one is added when missing) under
// a root Canvas, and is drawn and hit-tested in that canvas.

#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

class Canvas;

class Widget : public Component {
  public:
    // The object's RectTransform (added on first use when the object has none).
    RectTransform& rect() const;
    // The root canvas above (or on) this object; nullptr when there is none.
    Canvas* canvas() const;
    // The rectangle in window pixels (origin bottom left). Throws std::logic_error naming
    // the object when it is not under a canvas.
    Rect screenRect() const;

    void awake() override;
};

}  // namespace engine::ui
