#pragma once

#include <span>

#include "app/render/gl_handles.h"
#include "app/render/render_list.h"
#include "app/render/shader_program.h"

namespace app {

// Camera-facing round sprites (streaks when they move), one instanced draw, added onto the
// image (additive blending, depth tested against the meshes but not written, so sprites never
// hide each other).
class ParticlePass {
  public:
    ParticlePass();

    // `viewportHeight` in pixels keeps far sprites a few pixels wide.
    void draw(std::span<const ParticleInstance> particles, const CameraView& camera,
              float viewportHeight);

  private:
    ShaderProgram program_;
    GlVertexArray vertexArray_;
    GlBuffer corners_;
    GlBuffer instances_;
    size_t capacity_ = 0;
};

}  // namespace app
