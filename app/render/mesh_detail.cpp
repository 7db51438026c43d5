#include "app/render/mesh_detail.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "app/render/frustum.h"

namespace app {

bool isRound(engine::MeshShape shape) {
    return shape == engine::MeshShape::sphere || shape == engine::MeshShape::capsule ||
           shape == engine::MeshShape::cylinder;
}

float outlineGap(engine::MeshShape shape, MeshDetail detail) {
    // Measured on the forms mesh_geometry builds (tests/app/render/mesh_detail_test.cpp
    // checks them against the forms), rounded up.
    if (!isRound(shape) || detail == MeshDetail::fine) return 0.0f;
    const bool coarse = detail == MeshDetail::coarse;
    if (shape == engine::MeshShape::cylinder) return coarse ? 0.068f : 0.147f;
    return coarse ? 0.085f : 0.21f;
}

MeshDetail meshDetailOnScreen(engine::MeshShape shape, const glm::mat4& model,
                              const glm::mat4& viewProjection, float viewportHeight) {
    if (!isRound(shape)) return MeshDetail::fine;
    // The forms differ across the shape's round section only: on a cylinder that is its x and
    // z axes, the caps being the same flat discs in every form.
    const float across =
        std::max(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[2])));
    const float longest = shape == engine::MeshShape::cylinder
                              ? across
                              : std::max(across, glm::length(glm::vec3(model[1])));

    const glm::vec4 clip = viewProjection * model[3];
    const glm::vec3 depthAxis{viewProjection[0][3], viewProjection[1][3], viewProjection[2][3]};
    const float reach = boundingRadius(model, 0.5f * engine::unitExtent(shape));
    const float nearest = clip.w - reach * glm::length(depthAxis);
    if (nearest <= 1e-4f) return MeshDetail::fine;

    // Pixels per metre at that depth, straight ahead; off the view's axis a perspective view
    // draws things longer along the way out from the centre.
    const float xScale =
        glm::length(glm::vec3(viewProjection[0][0], viewProjection[1][0], viewProjection[2][0]));
    const float yScale =
        glm::length(glm::vec3(viewProjection[0][1], viewProjection[1][1], viewProjection[2][1]));
    float stretch = 1.0f;
    if (glm::length(depthAxis) > 0.0f && xScale > 0.0f && yScale > 0.0f) {
        const float tanX =
            std::clamp(clip.x / clip.w, -1.0f, 1.0f) * glm::length(depthAxis) / xScale;
        const float tanY =
            std::clamp(clip.y / clip.w, -1.0f, 1.0f) * glm::length(depthAxis) / yScale;
        stretch = std::sqrt(1.0f + tanX * tanX + tanY * tanY);
    }
    const float pixelsPerUnit = 0.5f * viewportHeight * yScale / nearest * stretch;
    const float pixels = longest * pixelsPerUnit;

    for (MeshDetail detail : {MeshDetail::minimal, MeshDetail::coarse}) {
        if (outlineGap(shape, detail) * pixels <= kOutlineTolerancePixels) return detail;
    }
    return MeshDetail::fine;
}

}  // namespace app
