#pragma once

#include <cstdint>

#include "engine/scene/behaviour.h"

namespace game {

// The volume on a map block that starts the next block's wave when the player walks in.
class mapTrigger : public engine::Behaviour {
  public:
    // Trigger entries counted in the current level (by the tutorial's rule).
    static inline int32_t triggerNumber = 0;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
