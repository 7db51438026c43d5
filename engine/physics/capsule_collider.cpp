/*
 * Reduces a capsule to a radius, an axis and a half segment, then builds its world shape, bounds,
 * surface and Bullet shape from them. Both worldShape and makeShape go through measure, so queries
 * and simulation scale the capsule by the same rule.
 */
#include "engine/physics/capsule_collider.h"

#include "engine/physics/shape_surface.h"
#include "engine/physics/triangle_soup.h"
#include "engine/scene/object.h"

#include <btBulletCollisionCommon.h>
#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

struct CapsuleMeasures {
    float radius;
    float halfSegment;  // from the centre to each end sphere's centre
    int axis;
};

// The direction must be 0 to 2, as it indexes the scale. Radius 0.5 and height 2 along Y at scale
// (1, 3, 2) give radius 1, length 6 and a half segment of 3 - 1 = 2.
CapsuleMeasures measure(const CapsuleCollider& capsule, Vec3 scale) {
    const int axis = capsule.direction;
    const Vec3 s = glm::abs(scale);
    const float radius = capsule.radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float length = capsule.height * s[axis];
    // Clamped at 0, so a capsule shorter than its diameter becomes a sphere.
    return {radius, std::max(0.0f, length * 0.5f - radius), axis};
}

}  // namespace

CapsuleShape CapsuleCollider::worldShape() const {
    const CapsuleMeasures m = measure(*this, worldScale());
    Vec3 localAxis{0.0f};
    localAxis[m.axis] = 1.0f;
    const Vec3 along = worldRotation() * localAxis * m.halfSegment;
    const Vec3 centre = worldCenter();
    return {centre - along, centre + along, m.radius};
}

Bounds CapsuleCollider::bounds() const {
    const CapsuleShape shape = worldShape();
    const Vec3 r{shape.radius};
    // Mirroring or turning can put either end lower, so both corners compare the two.
    return {glm::min(shape.bottom, shape.top) - r, glm::max(shape.bottom, shape.top) + r};
}

void CapsuleCollider::appendWorldTriangles(TriangleSoup& soup) const {
    const CapsuleShape shape = worldShape();
    appendCapsuleSurface(soup, shape.bottom, shape.top, shape.radius);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(Vec3 scale) const {
    // Checked before measure, which indexes by direction.
    if (direction < 0 || direction > 2) {
        throw std::invalid_argument(
            fmt::format("capsule collider on '{}': direction {} is not 0 (X), 1 (Y) or 2 (Z)",
                        object().name(), direction));
    }
    if (!std::isfinite(radius) || radius < 0.0f || !std::isfinite(height) || height < 0.0f) {
        throw std::invalid_argument(fmt::format(
            "capsule collider on '{}': radius {} and height {} need finite values of 0 or more",
            object().name(), radius, height));
    }
    const CapsuleMeasures m = measure(*this, scale);
    // Bullet takes the distance between the end spheres' centres, not the whole length.
    const float segment = 2.0f * m.halfSegment;
    switch (m.axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(m.radius, segment);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(m.radius, segment);
        default:
            return std::make_unique<btCapsuleShape>(m.radius, segment);
    }
}

}  // namespace engine
