#pragma once

#include "app/render/mesh_set.h"
#include "app/render/shader_program.h"

namespace app {

// Draws the uploaded meshes lit per vertex by one directional light and an ambient term, with
// emissive colour, and fogged per pixel toward the clear colour by their depth in the view.
class LitPass {
  public:
    LitPass();

    void draw(const MeshSet& meshes, const RenderList& list) const;

    float fogDensity = 0.012f;

  private:
    ShaderProgram program_;
};

}  // namespace app
