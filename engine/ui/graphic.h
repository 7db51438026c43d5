#pragma once
// Graphic: a widget that draws something (Image, Text) in a colour with alpha. A graphic that
// is a raycast target takes pointer presses that land on it; the press goes to the nearest
// Selectable on it or above it.

#include "engine/math/math.h"
#include "engine/ui/widget.h"

namespace engine::ui {

class Graphic : public Widget {
  public:
    Vec4 color{1.0f};
    bool raycastTarget = true;

    float alpha() const { return color.a; }
    void setAlpha(float alpha) { color.a = clamp01(alpha); }

    // The colour to draw with: `color` times the tint of the selectable that uses this
    // graphic (pressed, highlighted, disabled looks).
    Vec4 drawnColor() const { return color * tint_; }
    void setTint(Vec4 tint) { tint_ = tint; }

  private:
    Vec4 tint_{1.0f};
};

}  // namespace engine::ui
