/*
 * Keeps one wander point until less than wanderArrived of the way is left, then draws another
 * around the current position; the way out is left to the exit beacon.
 */
#include "game/tutorial/pilot_course.h"

#include "game/enemies/random_nav_point.h"
#include "game/run/exit_beacon.h"

namespace game {

engine::Vec3 pilotCourse::fightingPoint(const engine::Scene& scene, engine::Random& random,
                                        engine::Vec3 at, float wayLeft) {
    if (!wander_ || wayLeft < wanderArrived)
        wander_ = randomNavPoint(scene, random, at, wanderRange);
    return *wander_;
}

engine::Vec3 pilotCourse::exitPoint(const engine::Transform& exit) {
    return exitBeacon::approachPoint(exit);
}

}  // namespace game
