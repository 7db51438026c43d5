#pragma once

#include <span>
#include <vector>

#include "app/render/instanced_mesh.h"
#include "app/render/render_list.h"

namespace app {

// One instanced mesh per shape; uploaded once a frame, drawn by every pass that needs them.
class MeshSet {
  public:
    MeshSet();

    // Uploads each shape's instances with those that cast ground shadows first.
    void upload(const RenderList& list);
    void draw(MeshDetail detail = MeshDetail::fine) const;
    // The shapes that rise above the ground, in the coarse forms (see castsGroundShadow).
    void drawShadowCasters() const;

  private:
    std::vector<InstancedMesh> meshes_;
    std::vector<size_t> casterCounts_;
    std::vector<MeshInstance> ordered_;
};

// Copies `instances` of `shape` into `out` (emptied first), those that cast a shadow onto the
// ground at `groundHeight` first, each group in its given order; returns how many cast one.
size_t orderShadowCastersFirst(engine::MeshShape shape, std::span<const MeshInstance> instances,
                               float groundHeight, std::vector<MeshInstance>& out);

}  // namespace app
