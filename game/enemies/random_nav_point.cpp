/*
 * Picks a random spot on the navigation mesh by sampling around a center until one lands close
 * enough to the mesh.
 */
#include "game/enemies/random_nav_point.h"

#include "engine/navigation/nav_world.h"
#include "engine/platform/random.h"
#include "engine/scene/scene.h"

namespace game {

engine::Vec3 randomNavPoint(const engine::Scene& scene, engine::Random& random, engine::Vec3 center,
                            float range) {
    const engine::NavWorld* nav = scene.findModule<engine::NavWorld>();
    // Without a navigation module the loop never runs and the center comes back unchanged, so it
    // need not lie on the mesh.
    for (int i = 0; i < randomNavPointTries && nav; ++i) {
        const engine::Vec3 point = center + random.insideUnitSphere() * range;
        if (auto hit = nav->samplePosition(point, randomNavPointReach)) return hit->position;
    }
    return center;
}

}  // namespace game
