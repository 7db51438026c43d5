#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/mesh_shape.h"

namespace app {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

// Triangles whose corners (a, b, c) satisfy cross(b - a, c - a) pointing out of the shape.
struct MeshGeometry {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
};

// How finely round shapes are divided, from the finest form to the least: the lit view draws
// each round shape in the least form whose outline keeps within a pixel of the fine one's (see
// meshDetailOnScreen), ground shadows in the coarse form or less.
enum class MeshDetail { fine, coarse, minimal };

inline constexpr int kMeshDetailCount = 3;

// The unit form of a shape, centred on the origin (see engine::unitExtent for its size).
MeshGeometry buildMesh(engine::MeshShape shape, MeshDetail detail = MeshDetail::fine);

}  // namespace app
