/*
 * Turns radius and object scale into a world-space sphere, which is then boxed for bounds or
 * triangulated; makeShape applies the same scaling rule to the scale it is given.
 */
#include "engine/physics/sphere_collider.h"

#include "engine/physics/shape_surface.h"
#include "engine/physics/triangle_soup.h"
#include "engine/scene/object.h"

#include <btBulletCollisionCommon.h>
#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace engine {

SphereShape SphereCollider::worldShape() const {
    const Vec3 scale = glm::abs(worldScale());
    // Absolute values keep a mirrored object's radius positive: radius 0.5 at scale (-2, 1, 1)
    // gives 1.
    return {worldCenter(), radius * std::max({scale.x, scale.y, scale.z})};
}

Bounds SphereCollider::bounds() const {
    const SphereShape shape = worldShape();
    return {shape.center - Vec3{shape.radius}, shape.center + Vec3{shape.radius}};
}

void SphereCollider::appendWorldTriangles(TriangleSoup& soup) const {
    const SphereShape shape = worldShape();
    // Equal ends make the capsule a closed ball.
    appendCapsuleSurface(soup, shape.center, shape.center, shape.radius);
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vec3 scale) const {
    // NaN < 0 is false, so the finite test is needed to catch it.
    if (!std::isfinite(radius) || radius < 0.0f) {
        throw std::invalid_argument(
            fmt::format("sphere collider on '{}': radius {} is not a finite value of 0 or more",
                        object().name(), radius));
    }
    const Vec3 s = glm::abs(scale);
    return std::make_unique<btSphereShape>(radius * std::max({s.x, s.y, s.z}));
}

}  // namespace engine
