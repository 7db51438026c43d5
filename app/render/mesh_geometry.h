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

// How finely round shapes are divided: `fine` for the lit view, `coarse` for ground shadows.
enum class MeshDetail { fine, coarse };

// The unit form of a shape, centred on the origin (see engine::unitExtent for its size).
MeshGeometry buildMesh(engine::MeshShape shape, MeshDetail detail = MeshDetail::fine);

}  // namespace app
