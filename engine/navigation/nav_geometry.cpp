/*
 * Collects triangles as flat coordinate and index arrays, moving local-space input into world
 * space as it arrives. Each shape notes how many vertices are already stored and shifts its own
 * indices by that base, so shapes can be added in any order and whole geometries joined. Where a
 * transform mirrors, two corners of each triangle are swapped to keep the outer side outward.
 */
#include "engine/navigation/nav_geometry.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

Vec3 apply(const Mat4& m, Vec3 p) {
    return Vec3(m * Vec4(p, 1.0f));
}

// A transform with a negative determinant mirrors, which turns the winding inside out.
bool mirrors(const Mat4& m) {
    // A scale of (-1, 1, 1) has determinant -1 and mirrors; (-1, -1, 1) has +1 and is only a half
    // turn.
    return glm::determinant(Mat4(m)) < 0.0f;
}

}  // namespace

int NavGeometry::addVertex(Vec3 v) {
    // Three floats make a vertex, so with 24 floats stored the next index is 8. It must be taken
    // before the insert.
    const int index = static_cast<int>(vertices_.size() / 3);
    vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
    return index;
}

void NavGeometry::addFace(int a, int b, int c, bool mirrored) {
    if (mirrored) std::swap(b, c);
    indices_.insert(indices_.end(), {a, b, c});
}

void NavGeometry::addTriangle(Vec3 a, Vec3 b, Vec3 c) {
    const int first = addVertex(a);
    addVertex(b);
    addVertex(c);
    addFace(first, first + 1, first + 2, false);
}

void NavGeometry::addBox(const Mat4& toWorld, Vec3 center, Vec3 size) {
    const Vec3 h = size * 0.5f;
    const int base = static_cast<int>(vertices_.size() / 3);
    // Corner i has bit 0 -> +x, bit 1 -> +y, bit 2 -> +z.
    for (int i = 0; i < 8; ++i) {
        // For example, i = 5 has bits 0 and 2 set and gives (+x, -y, +z).
        const Vec3 corner{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
        addVertex(apply(toWorld, center + corner));
    }
    // Each face as a quad, counter-clockwise seen from outside.
    static constexpr std::array<std::array<int, 4>, 6> kFaces{{
        {0, 4, 6, 2},  // -x
        {1, 3, 7, 5},  // +x
        {0, 1, 5, 4},  // -y
        {2, 6, 7, 3},  // +y
        {0, 2, 3, 1},  // -z
        {4, 5, 7, 6},  // +z
    }};
    const bool mirrored = mirrors(toWorld);
    for (const auto& q : kFaces) {
        // The quad is cut along the diagonal from its first to its third corner: {2, 6, 7, 3}
        // becomes 2, 6, 7 and 2, 7, 3, both with the quad's winding.
        addFace(base + q[0], base + q[1], base + q[2], mirrored);
        addFace(base + q[0], base + q[2], base + q[3], mirrored);
    }
    solids_.push_back({toWorld, center, size});
}

void NavGeometry::addMesh(std::span<const Vec3> vertices, std::span<const int> indices,
                          const Mat4& toWorld) {
    if (indices.size() % 3 != 0) {
        throw std::invalid_argument("navigation mesh input has " + std::to_string(indices.size()) +
                                    " indices, which is not a whole number of triangles");
    }
    // All indices are checked before the first vertex is added, so a throw leaves the geometry as
    // it was. The negative test comes first because the cast would turn -1 into a huge number.
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertices.size()) {
            throw std::invalid_argument("navigation mesh input index " + std::to_string(i) +
                                        " is " + std::to_string(indices[i]) + ", outside the " +
                                        std::to_string(vertices.size()) + " vertices");
        }
    }
    const int base = static_cast<int>(vertices_.size() / 3);
    for (Vec3 v : vertices)
        addVertex(apply(toWorld, v));
    const bool mirrored = mirrors(toWorld);
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        addFace(base + indices[i], base + indices[i + 1], base + indices[i + 2], mirrored);
    }
}

void NavGeometry::append(const NavGeometry& other) {
    const int base = static_cast<int>(vertices_.size() / 3);
    vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
    // With 8 vertices already here, the other geometry's index 3 becomes 11.
    for (int index : other.indices_)
        indices_.push_back(base + index);
    solids_.insert(solids_.end(), other.solids_.begin(), other.solids_.end());
}

NavBounds NavGeometry::bounds() const {
    if (vertices_.empty()) return {};
    // Starts from the first vertex rather than from zero, which would stretch the bounds to the
    // world origin.
    NavBounds b{Vec3{vertices_[0], vertices_[1], vertices_[2]},
                Vec3{vertices_[0], vertices_[1], vertices_[2]}};
    for (std::size_t i = 0; i < vertices_.size(); i += 3) {
        const Vec3 v{vertices_[i], vertices_[i + 1], vertices_[i + 2]};
        b.min = glm::min(b.min, v);
        b.max = glm::max(b.max, v);
    }
    return b;
}

}  // namespace engine
