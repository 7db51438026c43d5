#pragma once

#include "engine/scene/behaviour.h"

namespace engine {
class Object;
}

namespace game {

class movement;

// What the player needs of the combat camera: to be handed the player's object and movement
// when the player object starts. The camera controller derives from it and publishes itself as
// the registry's cineController.
class playerCamera : public engine::Behaviour {
  public:
    // Follows `player`, steered by its movement `moves`, from now on.
    virtual void handOver(engine::Object& player, movement& moves) = 0;
};

}  // namespace game
