#pragma once

#include <array>
#include <span>
#include <vector>

#include "app/render/instanced_mesh.h"
#include "app/render/render_list.h"

namespace app {

// One instanced mesh per shape and form (round shapes come in every MeshDetail); uploaded once
// a frame, drawn by every pass that needs them.
class MeshSet {
  public:
    MeshSet();

    // Uploads each shape's instances, a round one in the least detailed form that its size on
    // a viewport `viewportHeight` pixels high allows (meshDetailOnScreen), never finer than
    // `finest`; within each form those that cast ground shadows first.
    void upload(const RenderList& list, float viewportHeight, MeshDetail finest = MeshDetail::fine);
    void draw() const;
    // The shapes that rise above the ground (see castsGroundShadow), in the coarse form or
    // the less detailed one they are drawn in.
    void drawShadowCasters() const;

  private:
    struct Form {
        engine::MeshShape shape;
        MeshDetail detail;
        InstancedMesh mesh;
        size_t casters = 0;
    };
    std::vector<Form> forms_;
    std::array<std::vector<MeshInstance>, kMeshDetailCount> byDetail_;
    std::vector<MeshInstance> ordered_;
};

// Copies `instances` of `shape` into `out` (emptied first), those that cast a shadow onto the
// ground at `groundHeight` first, each group in its given order; returns how many cast one.
size_t orderShadowCastersFirst(engine::MeshShape shape, std::span<const MeshInstance> instances,
                               float groundHeight, std::vector<MeshInstance>& out);

}  // namespace app
