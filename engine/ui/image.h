#pragma once
// Image: a sprite (a named picture from assets/sprites, or none for a plain box) in a colour.
// A filled image shows only fillAmount (0 .. 1) of itself: horizontally, vertically or as a
// radial sweep around its centre.

#include "engine/ui/graphic.h"

#include <string>

namespace engine::ui {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where the fill starts: Horizontal left/right, Vertical bottom/top, Radial360 the top,
// right, bottom or left point of the rim.
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public Graphic {
  public:
    Image() = default;
    explicit Image(std::string spriteName) : sprite(std::move(spriteName)) {}

    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0 .. 1 (not-a-number counts as 0).
    void setFillAmount(float amount);

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine::ui
