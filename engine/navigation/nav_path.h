#pragma once
// The shortest way across a navigation mesh as the corners a walker turns at: what a steering
// of its own (a bot's stick) follows, where agents let the crowd walk them.

#include "engine/math/math.h"

#include <vector>

namespace engine {

class NavMesh;

// The corners of the shortest way from `from` to `to`, both first moved onto their nearest mesh
// points within `reach`: the start's mesh point first, the end's last. When no way joins them
// it ends as near to `to` as the mesh allows; empty when either point has no mesh within
// `reach`. Throws std::invalid_argument for a point that is not finite or a negative reach.
std::vector<Vec3> findStraightPath(const NavMesh& mesh, Vec3 from, Vec3 to, float reach);

}  // namespace engine
