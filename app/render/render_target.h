#pragma once

#include <glm/vec2.hpp>

#include "app/render/gl_handles.h"

namespace app {

// An off-screen framebuffer: one colour texture and, optionally, a depth and stencil buffer.
// Recreated only when its size changes.
class RenderTarget {
  public:
    // `filter` is how the colour texture is sampled when drawn bigger or smaller.
    RenderTarget(GLenum colourFormat, bool withDepth, GLenum filter = GL_LINEAR);
    RenderTarget(RenderTarget&&) = default;

    // Makes the target `size` pixels big (at least 1x1) and leaves it bound for drawing.
    void bind(glm::ivec2 size);
    GLuint colourTexture() const { return colour_.id(); }
    GLuint framebuffer() const { return framebuffer_.id(); }
    glm::ivec2 size() const { return size_; }

  private:
    void create(glm::ivec2 size);

    GLenum colourFormat_;
    bool withDepth_;
    GLenum filter_;
    glm::ivec2 size_{0, 0};
    GlFramebuffer framebuffer_;
    GlTexture colour_;
    GlRenderbuffer depth_;
};

}  // namespace app
