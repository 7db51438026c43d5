#pragma once
// MeshCollider: a triangle mesh for level geometry. It never moves by physics: under a body it
// stays where its object is and is not part of the body's shape. It cannot be a trigger.
// Vertices are in the object's local space; the object's placement and scale apply.

#include "engine/physics/collider.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class MeshCollider : public Collider {
  public:
    MeshCollider() : Collider(ColliderKind::Mesh) {}

    // Three indices per triangle. Throws std::invalid_argument naming the object when the
    // index count is not a multiple of three or an index is outside the vertex list.
    void setMesh(std::vector<Vec3> vertices, std::vector<int> indices);
    std::span<const Vec3> vertices() const { return vertices_; }
    std::span<const int> indices() const { return indices_; }
    std::size_t triangleCount() const { return indices_.size() / 3; }

    Bounds bounds() const override;
    void appendWorldTriangles(TriangleSoup& soup) const override;

  protected:
    GeometryKey geometryKey() const override {
        return {static_cast<float>(revision_), 0.0f, 0.0f, 0.0f};
    }
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;

  private:
    std::vector<Vec3> vertices_;
    std::vector<int> indices_;
    std::uint32_t revision_ = 0;
};

}  // namespace engine
