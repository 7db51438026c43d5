/*
 * Tests spheres against the six planes of a view-projection matrix, with normals pointing inward.
 */
#include "app/render/frustum.h"

#include <glm/geometric.hpp>

namespace app {

Frustum::Frustum(const glm::mat4& m) {
    // glm indexes columns first, so a row is gathered across all four.
    auto row = [&m](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    const glm::vec4 x = row(0), y = row(1), z = row(2), w = row(3);
    planes_ = {w + x, w - x, w + y, w - y, w + z, w - z};
    // Unit normals make the plane results true distances, comparable with a radius.
    for (glm::vec4& plane : planes_) {
        float length = glm::length(glm::vec3(plane));
        if (length > 0.0f) plane /= length;
    }
}

bool Frustum::mayContain(glm::vec3 centre, float radius) const {
    for (const glm::vec4& plane : planes_) {
        // With radius 2, a distance of -3 is outside and -1 still overlaps.
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
    }
    return true;
}

float boundingRadius(const glm::mat4& model, glm::vec3 halfExtent) {
    // The farthest corner, for axes at right angles (rotation and scale).
    glm::vec3 reach{glm::length(glm::vec3(model[0])) * halfExtent.x,
                    glm::length(glm::vec3(model[1])) * halfExtent.y,
                    glm::length(glm::vec3(model[2])) * halfExtent.z};
    return glm::length(reach);
}

}  // namespace app
