/*
 * Stores an indexed mesh in local space and derives world bounds, world triangles and a Bullet
 * shape from it. setMesh checks the indices once, so the later steps use them unchecked. Changing
 * the mesh raises the revision that geometryKey reports, which is how a new mesh is noticed.
 */
#include "engine/physics/mesh_collider.h"

#include "engine/physics/bullet_math.h"
#include "engine/physics/triangle_soup.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

#include <btBulletCollisionCommon.h>
#include <fmt/format.h>

#include <limits>
#include <stdexcept>

namespace engine {

namespace {

// Owns the triangle data its BVH refers to (the storage base is built first).
struct TriangleStorage {
    std::unique_ptr<btTriangleMesh> triangles = std::make_unique<btTriangleMesh>();
};

// Bullet's mesh shape keeps only a pointer to the triangles. Bases are destroyed in reverse order,
// so the storage, listed first, outlives the shape that reads it.
class OwnedMeshShape : private TriangleStorage, public btBvhTriangleMeshShape {
  public:
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : TriangleStorage{std::move(mesh)}, btBvhTriangleMeshShape(triangles.get(), true) {}
};

}  // namespace

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
    if (indices.size() % 3 != 0) {
        throw std::invalid_argument(
            fmt::format("mesh collider on '{}': {} indices are not whole triangles (three each)",
                        object().name(), indices.size()));
    }
    // Both checks finish before anything is stored, so a refused mesh leaves the old one in place.
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertices.size()) {
            throw std::invalid_argument(fmt::format(
                "mesh collider on '{}': index {} at position {} is outside the {} vertices",
                object().name(), indices[i], i, vertices.size()));
        }
    }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ++revision_;
}

Bounds MeshCollider::bounds() const {
    // Without vertices the inverted start box below would be returned, so the bounds shrink to the
    // centre point.
    if (vertices_.empty()) return {worldCenter(), worldCenter()};
    Bounds box{Vec3{std::numeric_limits<float>::max()}, Vec3{-std::numeric_limits<float>::max()}};
    const Transform& t = transform();
    for (Vec3 v : vertices_) {
        // Each vertex is transformed, not the corners of a local box, so the bounds stay tight
        // under rotation.
        const Vec3 world = t.transformPoint(center + v);
        box.min = glm::min(box.min, world);
        box.max = glm::max(box.max, world);
    }
    return box;
}

void MeshCollider::appendWorldTriangles(TriangleSoup& soup) const {
    const Transform& t = transform();
    // Indices are shifted past the vertices already in the soup: with 8 there, index 2 becomes 10.
    const int first = static_cast<int>(soup.vertices.size());
    for (Vec3 v : vertices_)
        soup.vertices.push_back(t.transformPoint(center + v));
    for (int index : indices_)
        soup.indices.push_back(first + index);
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(Vec3 scale) const {
    if (indices_.empty()) {
        throw std::invalid_argument(fmt::format(
            "mesh collider on '{}' has no triangles (setMesh gives it its mesh)", object().name()));
    }
    auto mesh = std::make_unique<btTriangleMesh>();
    for (std::size_t i = 0; i < indices_.size(); i += 3) {
        // Scale is baked into the vertices, but center is left out because the shape is built
        // around the collider's centre.
        mesh->addTriangle(bullet::toBt(vertices_[indices_[i]] * scale),
                          bullet::toBt(vertices_[indices_[i + 1]] * scale),
                          bullet::toBt(vertices_[indices_[i + 2]] * scale));
    }
    return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

}  // namespace engine
