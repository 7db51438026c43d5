#pragma once

#include "engine/math/math.h"

namespace engine {
class Random;
class Scene;
}  // namespace engine

namespace game {

// Tries for a reachable point, and how near the navigation mesh a try must fall.
inline constexpr int randomNavPointTries = 30;
inline constexpr float randomNavPointReach = 1.0f;

// A reachable point near `center`: up to randomNavPointTries times, center + a random point
// inside the unit sphere times `range`, moved to the nearest point of the scene's navigation
// mesh within randomNavPointReach; the first that has one. `center` when every try fails.
engine::Vec3 randomNavPoint(const engine::Scene& scene, engine::Random& random, engine::Vec3 center,
                            float range);

}  // namespace game
