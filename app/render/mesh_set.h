#pragma once

#include <vector>

#include "app/render/instanced_mesh.h"
#include "app/render/render_list.h"

namespace app {

// One instanced mesh per shape; uploaded once a frame, drawn by every pass that needs them.
class MeshSet {
  public:
    MeshSet();

    void upload(const RenderList& list);
    void draw(MeshDetail detail = MeshDetail::fine) const;
    // Everything but planes, in the coarse forms: a plane is a floor or a panel that receives
    // shadows rather than casting them.
    void drawShadowCasters() const;

  private:
    std::vector<InstancedMesh> meshes_;
};

}  // namespace app
