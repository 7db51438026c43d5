/*
 * Sorts each frame's instances by shape and detail and hands them to one instanced mesh per form.
 * Upload picks a detail for each instance, then puts the shadow casters at the front of each
 * form's buffer and remembers their number. The lit draw takes the whole buffer and the shadow
 * draw just that front part, so upload must run before either.
 */
#include "app/render/mesh_set.h"

#include <algorithm>

#include "app/render/mesh_detail.h"
#include "app/render/planar_shadows.h"

namespace app {
namespace {

size_t index(MeshDetail detail) {
    return static_cast<size_t>(detail);
}

}  // namespace

MeshSet::MeshSet() {
    forms_.reserve(engine::kMeshShapeCount * kMeshDetailCount);
    for (int s = 0; s < engine::kMeshShapeCount; ++s) {
        const auto shape = static_cast<engine::MeshShape>(s);
        for (MeshDetail detail : {MeshDetail::fine, MeshDetail::coarse, MeshDetail::minimal}) {
            // Shapes that are not round have the fine form only, which comes first, so the loop
            // can stop here.
            if (detail != MeshDetail::fine && !isRound(shape)) break;
            // Detail does not show in a shadow's flat shade: the coarse form is enough.
            const MeshDetail shadow = std::max(detail, MeshDetail::coarse);
            forms_.push_back(
                {shape, detail, InstancedMesh(buildMesh(shape, detail), buildMesh(shape, shadow))});
        }
    }
}

void MeshSet::upload(const RenderList& list, float viewportHeight, MeshDetail finest) {
    const glm::mat4 viewProjection = list.camera.projection * list.camera.view;
    for (int s = 0; s < engine::kMeshShapeCount; ++s) {
        const auto shape = static_cast<engine::MeshShape>(s);
        // Clearing keeps the vectors' memory for reuse by the next shape and frame.
        for (auto& group : byDetail_)
            group.clear();
        for (const MeshInstance& instance : list.meshes[static_cast<size_t>(s)]) {
            const MeshDetail onScreen =
                meshDetailOnScreen(shape, instance.model, viewProjection, viewportHeight);
            // A later enum value is a coarser form, so the maximum caps the detail: with `finest`
            // coarse, fine becomes coarse and minimal stays minimal. Other shapes skip the cap,
            // having no coarser form to go to.
            byDetail_[index(isRound(shape) ? std::max(onScreen, finest) : onScreen)].push_back(
                instance);
        }
        // Forms whose group is empty are uploaded too, which drops their instances from the last
        // frame.
        for (Form& form : forms_) {
            if (form.shape != shape) continue;
            form.casters = orderShadowCastersFirst(shape, byDetail_[index(form.detail)],
                                                   list.light.groundHeight, ordered_);
            form.mesh.upload(ordered_);
        }
    }
}

void MeshSet::draw() const {
    for (const Form& form : forms_)
        form.mesh.draw();
}

void MeshSet::drawShadowCasters() const {
    for (const Form& form : forms_)
        form.mesh.drawShadow(form.casters);
}

// Two passes keep each group's order: for A, B, C where only B and C cast, `out` becomes B, C, A
// and the result is 2. `instances` must not view `out`, which is cleared first.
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
