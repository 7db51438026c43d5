#pragma once

#include "app/render/mesh_set.h"
#include "app/render/shader_program.h"

namespace app {

// Draws the uploaded meshes with one directional light, an ambient term, emissive colour and
// distance fog toward the clear colour.
class LitPass {
  public:
    LitPass();

    void draw(const MeshSet& meshes, const RenderList& list, MeshDetail detail) const;

    float fogDensity = 0.012f;

  private:
    ShaderProgram program_;
};

}  // namespace app
