#pragma once

#include <array>

#include "app/render/fullscreen_pass.h"
#include "app/render/render_target.h"

namespace app {

// Glow around bright pixels: a bright pass at half resolution, a chain of downsamples and an
// additive upsample back to half resolution. The result is added to the image when composing.
class Bloom {
  public:
    Bloom();

    // Reads the HDR scene colour (of `sceneSize`) and returns the half-resolution glow texture.
    GLuint apply(GLuint sceneColour, glm::ivec2 sceneSize);

    float threshold = 1.0f;

  private:
    static constexpr int kLevels = 4;  // 1/2, 1/4, 1/8, 1/16 of the scene size

    // Draws `source` into the bound level through the four-tap filter.
    void resample(GLuint source, glm::ivec2 sourceSize, float spread);

    FullscreenPass brightPass_;
    FullscreenPass resample_;
    std::array<RenderTarget, kLevels> levels_;
};

}  // namespace app
