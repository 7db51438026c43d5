#pragma once
// SphereCollider: a ball around the collider's centre. The world radius is the radius times the
// largest absolute component of the object's scale, so a sphere stays a sphere.

#include "engine/physics/collider.h"
#include "engine/physics/world_shapes.h"

namespace engine {

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;

    SphereCollider() : Collider(ColliderKind::Sphere) {}

    // The shape at the object's current placement.
    SphereShape worldShape() const;
    Bounds bounds() const override;
    void appendWorldTriangles(TriangleSoup& soup) const override;

  protected:
    GeometryKey geometryKey() const override { return {radius, 0.0f, 0.0f, 0.0f}; }
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
};

}  // namespace engine
