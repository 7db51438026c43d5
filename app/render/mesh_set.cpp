#include "app/render/mesh_set.h"

namespace app {

MeshSet::MeshSet() {
    meshes_.reserve(engine::kMeshShapeCount);
    for (int shape = 0; shape < engine::kMeshShapeCount; ++shape) {
        meshes_.emplace_back(buildMesh(static_cast<engine::MeshShape>(shape)));
    }
}

void MeshSet::upload(const RenderList& list) {
    for (int shape = 0; shape < engine::kMeshShapeCount; ++shape) {
        meshes_[static_cast<size_t>(shape)].upload(list.meshes[static_cast<size_t>(shape)]);
    }
}

void MeshSet::draw() const {
    for (const InstancedMesh& mesh : meshes_)
        mesh.draw();
}

}  // namespace app
