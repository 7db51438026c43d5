#pragma once
// TriangleSoup: world-space triangles as a vertex list and three vertex indices per triangle,
// the form the navigation mesh build reads (vertices are packed floats: x, y, z, x, ...).

#include "engine/math/math.h"

#include <cstddef>
#include <vector>

namespace engine {

struct TriangleSoup {
    std::vector<Vec3> vertices;
    std::vector<int> indices;

    std::size_t triangleCount() const { return indices.size() / 3; }
    // Appends three new vertices and the triangle over them (counter-clockwise seen from the
    // side the normal points to).
    void addTriangle(Vec3 a, Vec3 b, Vec3 c) {
        const int first = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c});
        indices.insert(indices.end(), {first, first + 1, first + 2});
    }
    // Appends the triangle over three vertices already in the list.
    void addTriangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
};

}  // namespace engine
