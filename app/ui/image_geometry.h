#pragma once

#include <vector>

#include "app/render/ui_draw_list.h"
#include "engine/ui/image.h"

namespace app {

// How much of an image shows and from where, as the engine's Image describes it.
struct ImageFill {
    engine::ui::ImageType type = engine::ui::ImageType::Simple;
    engine::ui::FillMethod method = engine::ui::FillMethod::Horizontal;
    engine::ui::FillOrigin origin = engine::ui::FillOrigin::Left;
    bool clockwise = true;
    float amount = 1.0f;
};

ImageFill fillOf(const engine::ui::Image& image);

// The triangles that draw an image into `rect` (window pixels, y down), its texture mapped over
// the whole rectangle (v = 0 at the top): all of it, or the filled part — a horizontal or
// vertical stretch, or a radial sweep around the centre from the origin's rim point.
std::vector<UiVertex> imageTriangles(const PixelRect& rect, const ImageFill& fill,
                                     glm::vec4 colour);

// The largest square-proportioned rectangle centred in `rect` (for preserveAspect on square
// pictures).
PixelRect fitSquare(const PixelRect& rect);

}  // namespace app
