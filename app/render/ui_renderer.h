#pragma once

#include <glm/vec2.hpp>

#include "app/render/gl_handles.h"
#include "app/render/shader_program.h"
#include "app/render/ui_draw_list.h"

namespace app {

// Draws a UiDrawList over whatever is in the bound framebuffer, alpha blended.
// Textures are sampled as RGBA (the glyph atlas swizzles its coverage into alpha).
class UiRenderer {
  public:
    UiRenderer();

    // `scale` framebuffer pixels per UI pixel (1 when drawing to the window).
    void draw(const UiDrawList& list, glm::ivec2 framebufferSize, float scale = 1.0f);

  private:
    ShaderProgram program_;
    GlVertexArray vertexArray_;
    GlBuffer vertices_;
    GlTexture white_;
    size_t capacity_ = 0;
};

}  // namespace app
