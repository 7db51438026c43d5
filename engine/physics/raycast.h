#pragma once
// Ray casts: the closest collider along a ray, against a layer mask.

#include "engine/camera/ray.h"
#include "engine/math/math.h"

#include <cstdint>
#include <limits>

namespace engine {

class Collider;
class Object;
class RigidBody;

// Casts take the camera's Ray (engine/camera/ray.h), whose direction they normalise.

// Whether a cast sees trigger colliders.
enum class QueryTriggers : std::uint8_t { Ignore, Collide };

// A cast as long as the world is wide.
inline constexpr float kUnlimitedDistance = std::numeric_limits<float>::infinity();

// The pointers are valid for the frame in which the cast was made.
struct RaycastHit {
    Collider* collider = nullptr;
    Object* object = nullptr;        // the collider's object
    RigidBody* rigidbody = nullptr;  // the body the collider moves with, if any
    Vec3 point{0.0f};
    Vec3 normal{0.0f};      // unit surface normal, facing the ray
    float distance = 0.0f;  // from the origin to `point`
};

}  // namespace engine
