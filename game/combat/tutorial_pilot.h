#pragma once

#include "engine/scene/behaviour.h"

namespace game {

// What the player's movement needs of the automatic pilot that steers the character on the
// first tutorial level: whether it holds the fire button. The pilot behaviour derives from it.
class tutorialPilot : public engine::Behaviour {
  public:
    virtual bool holdsFire() const = 0;
};

}  // namespace game
