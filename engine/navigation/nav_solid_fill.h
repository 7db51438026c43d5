#pragma once
// Recast voxelises surfaces, so a closed box is hollow to it: a floor inside a platform box or
// the inside of a thick wall would come out walkable. Filling each solid box's columns closes
// them; the walkable top surface survives because spans with matching tops keep the walkable
// area when they merge.

#include "engine/navigation/nav_geometry.h"

#include <span>

class rcContext;
struct rcHeightfield;

namespace engine::detail {

// Adds one unwalkable span per heightfield column whose centre line passes through a box at
// least `agentHeight` tall. Returns false when Recast runs out of memory for spans.
bool fillSolids(rcContext& context, rcHeightfield& heightfield, std::span<const NavSolidBox> boxes,
                float agentHeight, int mergeThreshold);

}  // namespace engine::detail
