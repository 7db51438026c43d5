#pragma once
// Polygon flags of our navigation meshes: every polygon the build keeps is walkable.

#include <cstdint>

namespace engine::detail {

inline constexpr std::uint16_t kNavWalkable = 0x01;

}  // namespace engine::detail
