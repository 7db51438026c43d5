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
    void draw() const;

  private:
    std::vector<InstancedMesh> meshes_;
};

}  // namespace app
