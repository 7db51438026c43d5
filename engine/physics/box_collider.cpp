/*
 * Works out the box's world placement, bounds and surface, and its Bullet shape. worldShape feeds
 * both bounds and appendWorldTriangles, so the two agree, while makeShape takes the scale it is
 * given and leaves position and rotation out.
 */
#include "engine/physics/box_collider.h"

#include "engine/physics/bullet_math.h"
#include "engine/physics/shape_surface.h"
#include "engine/physics/triangle_soup.h"
#include "engine/scene/object.h"

#include <btBulletCollisionCommon.h>
#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace engine {

BoxShape BoxCollider::worldShape() const {
    return {worldCenter(), glm::mat3_cast(worldRotation()), glm::abs(size * worldScale()) * 0.5f};
}

Bounds BoxCollider::bounds() const {
    const BoxShape shape = worldShape();
    // Extent along each world axis: the box's half extents projected onto it.
    const glm::mat3 absolute{glm::abs(shape.axes[0]), glm::abs(shape.axes[1]),
                             glm::abs(shape.axes[2])};
    // A cube with half extents of 1 turned 45 degrees about Z reaches 0.707 + 0.707, about 1.414,
    // along X and Y.
    const Vec3 extent = absolute * shape.halfExtents;
    return {shape.center - extent, shape.center + extent};
}

void BoxCollider::appendWorldTriangles(TriangleSoup& soup) const {
    appendBoxSurface(soup, worldShape());
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vec3 scale) const {
    // NaN compares false with less-than, so finiteness needs its own test.
    if (!allFinite(size) || glm::any(glm::lessThan(size, Vec3{0.0f}))) {
        throw std::invalid_argument(
            fmt::format("box collider on '{}': size ({}, {}, {}) needs finite values of 0 or more",
                        object().name(), size.x, size.y, size.z));
    }
    // A mirrored scale still gives positive extents: size 2 at scale -3 gives 3.
    const Vec3 halfExtents = glm::abs(size * scale) * 0.5f;
    auto shape = std::make_unique<btBoxShape>(bullet::toBt(halfExtents));
    // Bullet rounds box corners by its margin inside the given extents; keep thin boxes exact.
    shape->setMargin(
        std::min(shape->getMargin(), std::min({halfExtents.x, halfExtents.y, halfExtents.z})));
    return shape;
}

}  // namespace engine
