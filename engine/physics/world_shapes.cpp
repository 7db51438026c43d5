/*
 * Tests a point or a ray segment against a sphere, box, capsule or triangle. The ray tests of the
 * three solid shapes first give up when the origin is inside, then look for the nearest entry no
 * farther than the ray's length. The sphere and both capsule ends share one quadratic solver,
 * which relies on that inside check having been made. The caller's hit is written only when a test
 * returns true, and its distance is a true length because the ray direction is a unit vector.
 */
#include "engine/physics/world_shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float kParallelEpsilon = 1e-8f;
// A ray starting on a surface, within rounding, still enters it.
constexpr float kSurfaceTolerance = 1e-6f;

// Entry of a ray into a sphere, for a ray known to start outside it.
bool enterSphere(const RaySegment& ray, Vec3 center, float radius, ShapeHit& hit) {
    // Solves t² + 2bt + c = 0, whose leading factor is 1 because the direction is a unit vector.
    // From (0,0,-5) along +z at a unit sphere in the origin, b = -5, c = 24, the discriminant is 1
    // and the entry is 5 - 1 = 4.
    const Vec3 m = ray.origin - center;
    const float b = glm::dot(m, ray.direction);
    const float c = glm::dot(m, m) - radius * radius;
    if (b > 0.0f) return false;  // pointing away
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) return false;
    // The smaller root is the entry. Rounding can push it just below zero for an origin at the
    // surface, so it is clamped.
    const float distance = std::max(0.0f, -b - std::sqrt(discriminant));
    if (distance > ray.length) return false;
    hit.distance = distance;
    hit.normal = glm::normalize(ray.origin + ray.direction * distance - center);
    return true;
}

}  // namespace

bool SphereShape::contains(Vec3 point) const {
    const Vec3 d = point - center;
    return glm::dot(d, d) <= radius * radius;
}

bool SphereShape::raycast(const RaySegment& ray, ShapeHit& hit) const {
    if (contains(ray.origin)) return false;
    return enterSphere(ray, center, radius, hit);
}

bool BoxShape::contains(Vec3 point) const {
    // The axes are orthonormal, so the transpose is the inverse rotation and takes the point into
    // the box's own frame.
    const Vec3 local = glm::transpose(axes) * (point - center);
    return glm::all(glm::lessThanEqual(glm::abs(local), halfExtents));
}

bool BoxShape::raycast(const RaySegment& ray, ShapeHit& hit) const {
    const glm::mat3 toLocal = glm::transpose(axes);
    const Vec3 origin = toLocal * (ray.origin - center);
    // A rotation keeps the direction's length, so distances found in the box's frame hold in the
    // world too.
    const Vec3 direction = toLocal * ray.direction;
    if (glm::all(glm::lessThanEqual(glm::abs(origin), halfExtents))) return false;
    // Slabs: the ray starts outside, so the last slab it enters is where it enters the box.
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this slab never crosses its planes: it misses if it starts outside
        // them, otherwise the slab sets no limit. This also avoids dividing by almost zero.
        if (std::abs(direction[axis]) < kParallelEpsilon) {
            if (std::abs(origin[axis]) > halfExtents[axis]) return false;
            continue;
        }
        const float inverse = 1.0f / direction[axis];
        float near = (-halfExtents[axis] - origin[axis]) * inverse;
        float far = (halfExtents[axis] - origin[axis]) * inverse;
        // With a negative direction the far plane comes first: from 5 along -1 with half extent 1,
        // the values are 6 and 4 and get swapped.
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            enterAxis = axis;
        }
        exit = std::min(exit, far);
        // The ray has left one slab before entering another, so it is never inside all three at
        // once.
        if (enter > exit) return false;
    }
    if (enterAxis < 0 || enter < 0.0f || enter > ray.length) return false;
    Vec3 localNormal{0.0f};
    // The normal points against the ray along the axis entered last.
    localNormal[enterAxis] = direction[enterAxis] > 0.0f ? -1.0f : 1.0f;
    hit.distance = enter;
    hit.normal = axes * localNormal;
    return true;
}

bool CapsuleShape::contains(Vec3 point) const {
    const Vec3 axis = top - bottom;
    const float lengthSquared = glm::dot(axis, axis);
    // Clamped to 0..1, this picks the nearest point of the segment; a capsule of zero length acts
    // as a sphere around its bottom.
    const float along =
        lengthSquared > 0.0f ? clamp01(glm::dot(point - bottom, axis) / lengthSquared) : 0.0f;
    const Vec3 d = point - (bottom + axis * along);
    return glm::dot(d, d) <= radius * radius;
}

bool CapsuleShape::raycast(const RaySegment& ray, ShapeHit& hit) const {
    if (contains(ray.origin)) return false;
    bool found = false;
    ShapeHit best;
    // Starting from the ray's length lets one comparison reject hits that are too far as well as
    // hits behind a nearer one.
    best.distance = ray.length;
    // The cylinder between the end spheres.
    const Vec3 axis = top - bottom;
    const float axisSquared = glm::dot(axis, axis);
    const float axisDotDirection = glm::dot(axis, ray.direction);
    const float a = axisSquared - axisDotDirection * axisDotDirection;
    // The factor a shrinks to zero as the ray turns parallel to the axis. The side cannot be
    // entered then, and only the end spheres are tested.
    if (axisSquared > 0.0f && a > kParallelEpsilon * axisSquared) {
        const Vec3 fromBottom = ray.origin - bottom;
        const float axisDotOrigin = glm::dot(axis, fromBottom);
        // The whole quadratic is scaled by axisSquared, which avoids normalizing the axis.
        const float b =
            axisSquared * glm::dot(ray.direction, fromBottom) - axisDotOrigin * axisDotDirection;
        const float c = axisSquared * glm::dot(fromBottom, fromBottom) -
                        axisDotOrigin * axisDotOrigin - radius * radius * axisSquared;
        const float discriminant = b * b - a * c;
        // The origin is outside: an entry behind it means the ray moves away from the side.
        const float entry = discriminant >= 0.0f ? (-b - std::sqrt(discriminant)) / a : -1.0f;
        if (entry >= -kSurfaceTolerance) {
            const float distance = std::max(0.0f, entry);
            const float along = axisDotOrigin + distance * axisDotDirection;
            // The position along the axis is also scaled: for an axis of length 2 it runs from 0
            // at the bottom to 4 at the top. Entries beyond either end are left to the spheres.
            if (distance <= best.distance && along > 0.0f && along < axisSquared) {
                const Vec3 point = ray.origin + ray.direction * distance;
                best.distance = distance;
                best.normal = glm::normalize(point - (bottom + axis * (along / axisSquared)));
                found = true;
            }
        }
    }
    // The end spheres.
    for (Vec3 end : {bottom, top}) {
        ShapeHit capHit;
        if (enterSphere(ray, end, radius, capHit) && capHit.distance <= best.distance) {
            best = capHit;
            found = true;
        }
    }
    if (found) hit = best;
    return found;
}

bool TriangleShape::raycast(const RaySegment& ray, ShapeHit& hit) const {
    const Vec3 edge1 = b - a;
    const Vec3 edge2 = c - a;
    const Vec3 p = glm::cross(ray.direction, edge2);
    const float determinant = glm::dot(edge1, p);
    // A determinant near zero means the ray is parallel to the plane or the triangle is
    // degenerate. Testing the absolute value keeps both sides hittable.
    if (std::abs(determinant) < kParallelEpsilon) return false;
    const float inverse = 1.0f / determinant;
    const Vec3 s = ray.origin - a;
    const float u = glm::dot(s, p) * inverse;
    // The hit point is a + u * edge1 + v * edge2, inside the triangle only while u and v are not
    // negative and their sum is at most 1.
    if (u < 0.0f || u > 1.0f) return false;
    const Vec3 q = glm::cross(s, edge1);
    const float v = glm::dot(ray.direction, q) * inverse;
    if (v < 0.0f || u + v > 1.0f) return false;
    const float distance = glm::dot(edge2, q) * inverse;
    if (distance < 0.0f || distance > ray.length) return false;
    Vec3 normal = glm::normalize(glm::cross(edge1, edge2));
    if (glm::dot(normal, ray.direction) > 0.0f) normal = -normal;
    hit.distance = distance;
    hit.normal = normal;
    return true;
}

}  // namespace engine
