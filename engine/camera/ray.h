#pragma once
// A half-line in world space: the physics ray casts take one, the camera makes them from
// screen points.

#include "engine/math/math.h"

namespace engine {

struct Ray {
    Vec3 origin{0.0f};
    // The camera makes it unit length; casts accept any length but zero.
    Vec3 direction{0.0f, 0.0f, 1.0f};

    Vec3 point(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
