#include "app/render/mesh_set.h"

#include "app/render/planar_shadows.h"

namespace app {

MeshSet::MeshSet() : casterCounts_(engine::kMeshShapeCount, 0) {
    meshes_.reserve(engine::kMeshShapeCount);
    for (int shape = 0; shape < engine::kMeshShapeCount; ++shape) {
        auto kind = static_cast<engine::MeshShape>(shape);
        meshes_.emplace_back(buildMesh(kind, MeshDetail::fine),
                             buildMesh(kind, MeshDetail::coarse));
    }
}

void MeshSet::upload(const RenderList& list) {
    for (int shape = 0; shape < engine::kMeshShapeCount; ++shape) {
        const auto index = static_cast<size_t>(shape);
        casterCounts_[index] =
            orderShadowCastersFirst(static_cast<engine::MeshShape>(shape), list.meshes[index],
                                    list.light.groundHeight, ordered_);
        meshes_[index].upload(ordered_);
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
    for (size_t shape = 0; shape < meshes_.size(); ++shape) {
        meshes_[shape].drawCoarse(casterCounts_[shape]);
    }
}

size_t orderShadowCastersFirst(engine::MeshShape shape, std::span<const MeshInstance> instances,
                               float groundHeight, std::vector<MeshInstance>& out) {
    out.clear();
    for (const MeshInstance& instance : instances) {
        if (castsGroundShadow(shape, instance.model, groundHeight)) out.push_back(instance);
    }
    const size_t casters = out.size();
    for (const MeshInstance& instance : instances) {
        if (!castsGroundShadow(shape, instance.model, groundHeight)) out.push_back(instance);
    }
    return casters;
}

}  // namespace app
