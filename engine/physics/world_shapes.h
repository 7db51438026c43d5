#pragma once
// Collider shapes placed in the world, with the exact tests that ray casts and particle sweeps
// make against them. A ray that starts inside a solid shape does not hit it (it has nothing to
// enter); triangles are hit from both sides.

#include "engine/math/math.h"

#include <glm/mat3x3.hpp>

#include <cmath>

namespace engine {

inline bool allFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A ray segment: from `origin` along the unit `direction` for `length`.
struct RaySegment {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    float length = 0.0f;
};

// Where a ray segment enters a shape: the distance along it and the unit surface normal there,
// facing the ray.
struct ShapeHit {
    float distance = 0.0f;
    Vec3 normal{0.0f};
};

struct SphereShape {
    Vec3 center{0.0f};
    float radius = 0.0f;

    bool contains(Vec3 point) const;
    bool raycast(const RaySegment& ray, ShapeHit& hit) const;
};

struct BoxShape {
    Vec3 center{0.0f};
    glm::mat3 axes{1.0f};  // columns: the box's unit axes in the world
    Vec3 halfExtents{0.0f};

    bool contains(Vec3 point) const;
    bool raycast(const RaySegment& ray, ShapeHit& hit) const;
};

// All points within `radius` of the segment from `bottom` to `top`.
struct CapsuleShape {
    Vec3 bottom{0.0f};
    Vec3 top{0.0f};
    float radius = 0.0f;

    bool contains(Vec3 point) const;
    bool raycast(const RaySegment& ray, ShapeHit& hit) const;
};

struct TriangleShape {
    Vec3 a{0.0f};
    Vec3 b{0.0f};
    Vec3 c{0.0f};

    bool raycast(const RaySegment& ray, ShapeHit& hit) const;
};

}  // namespace engine
