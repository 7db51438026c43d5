#pragma once

#include <optional>

#include "engine/math/math.h"

namespace engine {
class Random;
class Scene;
class Transform;
}  // namespace engine

namespace game {

// Where a player that plays by itself walks. While it fights it keeps moving between reachable
// points around itself, a new one each time it has come near the last, so it is never a
// standing target: the tutorial pilot walks there on its navigation agent, the bot on the
// stick. To leave the level the pilot heads past the exit, to the exit's approach point, so its
// agent's way runs through the exit's volume (the bot, on the stick, heads into the exit
// itself). How it walks, how fast and when it fires stay with its owner.
class pilotCourse {
  public:
    static constexpr float wanderRange = 10.0f;
    // A new point once the way left to the last is shorter than this.
    static constexpr float wanderArrived = 2.0f;

    // The point to walk to while fighting at `at`: the one held, or a new reachable one within
    // wanderRange (randomNavPoint, drawn from `random`) when none is held or `wayLeft`, the
    // way still to go to the held one, is below wanderArrived.
    engine::Vec3 fightingPoint(const engine::Scene& scene, engine::Random& random, engine::Vec3 at,
                               float wayLeft);
    // The fight is over: the next one starts at a new point.
    void stopFighting() { wander_.reset(); }

    // Where to walk to leave the level through `exit`.
    static engine::Vec3 exitPoint(const engine::Transform& exit);

  private:
    std::optional<engine::Vec3> wander_;
};

}  // namespace game
