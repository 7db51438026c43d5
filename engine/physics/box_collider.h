#pragma once
// BoxCollider: a box of `size` around the collider's centre, turned with the object and scaled
// by its scale on each axis.

#include "engine/physics/collider.h"
#include "engine/physics/world_shapes.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    Vec3 size{1.0f};

    BoxCollider() : Collider(ColliderKind::Box) {}

    // The shape at the object's current placement.
    BoxShape worldShape() const;
    Bounds bounds() const override;
    void appendWorldTriangles(TriangleSoup& soup) const override;

  protected:
    GeometryKey geometryKey() const override { return {size.x, size.y, size.z, 0.0f}; }
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
};

}  // namespace engine
