#pragma once

#include "engine/math/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class Object;
}

namespace game {

// A guidance marker of the tutorial levels: it jumps to the way-finding guide every
// jumpSeconds while no enemy is targeted, so the player sees which way to go, and hides while
// the player has a target or on levels that are not taught.
class moveBeacon : public engine::Behaviour {
  public:
    // The guide's object to follow; none outside the taught difficulties.
    engine::Ref<engine::Object> guide;
    // Seconds since the last jump.
    float timer = 0.0f;

    static constexpr float findGuideSeconds = 1.0f;
    static constexpr float jumpSeconds = 0.75f;
    // The difficulties that show the way.
    static constexpr int32_t firstGuidedDifficulty = 1;
    static constexpr int32_t lastGuidedDifficulty = 5;
    // Where the beacon waits out of sight.
    static constexpr engine::Vec3 hidden{0.0f, -9999.0f, 0.0f};

    void start() override;
    void update() override;

  private:
    engine::Routine findGuide();
};

}  // namespace game
