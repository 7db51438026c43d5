#pragma once
// CapsuleCollider: a cylinder with half-sphere ends along one of the object's axes (direction
// 0 = X, 1 = Y, 2 = Z). `height` is the whole length, ends included; a height below twice the
// radius gives a sphere. The world radius takes the larger scale of the two other axes.

#include "engine/physics/collider.h"
#include "engine/physics/world_shapes.h"

namespace engine {

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    CapsuleCollider() : Collider(ColliderKind::Capsule) {}

    // The shape at the object's current placement.
    CapsuleShape worldShape() const;
    Bounds bounds() const override;
    void appendWorldTriangles(TriangleSoup& soup) const override;

  protected:
    GeometryKey geometryKey() const override {
        return {radius, height, static_cast<float>(direction), 0.0f};
    }
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
};

}  // namespace engine
