#pragma once

#include "engine/scene/behaviour.h"

namespace game {

// Destroys its own object destroyDelay seconds after it starts.
class timedLife : public engine::Behaviour {
  public:
    // Seconds; a designer value or set by the code that attaches it.
    float destroyDelay = 1.0f;

    void start() override;
};

}  // namespace game
