#pragma once

#include <glm/mat4x4.hpp>

#include "app/render/mesh_set.h"
#include "app/render/shader_program.h"

namespace app {

// Draws the uploaded meshes with one directional light, an ambient term, optional shadow
// lookups, emissive colour and distance fog toward the clear colour.
class LitPass {
  public:
    LitPass();

    // `shadowTexture` 0 means no shadows this frame.
    void draw(const MeshSet& meshes, const RenderList& list, GLuint shadowTexture,
              const glm::mat4& lightMatrix) const;

    float fogDensity = 0.012f;

  private:
    ShaderProgram program_;
};

}  // namespace app
