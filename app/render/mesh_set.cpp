#include "app/render/mesh_set.h"

namespace app {

MeshSet::MeshSet() {
    meshes_.reserve(engine::kMeshShapeCount);
    for (int shape = 0; shape < engine::kMeshShapeCount; ++shape) {
        auto kind = static_cast<engine::MeshShape>(shape);
        meshes_.emplace_back(buildMesh(kind, MeshDetail::fine),
                             buildMesh(kind, MeshDetail::coarse));
    }
}

void MeshSet::upload(const RenderList& list) {
    for (int shape = 0; shape < engine::kMeshShapeCount; ++shape) {
        meshes_[static_cast<size_t>(shape)].upload(list.meshes[static_cast<size_t>(shape)]);
    }
}

void MeshSet::draw(MeshDetail detail) const {
    for (const InstancedMesh& mesh : meshes_) {
        if (detail == MeshDetail::fine) {
            mesh.draw();
        } else {
            mesh.drawCoarse();
        }
    }
}

void MeshSet::drawShadowCasters() const {
    for (int shape = 0; shape < engine::kMeshShapeCount; ++shape) {
        if (static_cast<engine::MeshShape>(shape) == engine::MeshShape::plane) continue;
        meshes_[static_cast<size_t>(shape)].drawCoarse();
    }
}

}  // namespace app
