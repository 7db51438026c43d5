#pragma once
// A small level for the navigation tests: two 20 x 20 m floor blocks in a row along +z, a wall
// across the second block with a gap at its +x end, and a 3 m high platform no agent can climb.

#include "engine/navigation/nav_build_settings.h"
#include "engine/navigation/nav_geometry.h"

namespace engine::navtest {

// Block A covers x, z in [-10, 10]; block B covers x in [-10, 10], z in [10, 30]. Floors are
// 1 m thick with their tops at y = 0.
inline constexpr float kFloorTop = 0.0f;
// The wall runs along z = 20 from x = -10 to x = 6 (1 m thick, 3 m high): the way through is
// the 4 m gap from x = 6 to 10.
inline constexpr float kWallZ = 20.0f;
inline constexpr float kWallEndX = 6.0f;
// The platform: x in [-8, -4], z in [2, 6], top at y = 3.
inline const Vec3 kPlatformTopCenter{-6.0f, 3.0f, 4.0f};

inline NavGeometry twoBlocksWithWall() {
    NavGeometry g;
    g.addBox({0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    g.addBox({0.0f, -0.5f, 20.0f}, {20.0f, 1.0f, 20.0f});
    g.addBox({(-10.0f + kWallEndX) / 2.0f, 1.5f, kWallZ}, {kWallEndX + 10.0f, 3.0f, 1.0f});
    g.addBox({-6.0f, 1.5f, 4.0f}, {4.0f, 3.0f, 4.0f});
    return g;
}

}  // namespace engine::navtest
