#pragma once

#include "engine/scene/behaviour.h"

namespace game {

// A screen that shows the player's stats, which the paragon screen redraws after every redraw
// of its own (a bought level changes the base stats). The protocol screen derives from it.
class statsDisplay : public engine::Behaviour {
  public:
    // Shows the stats as the stat sheet holds them now.
    virtual void displayStats() = 0;
};

}  // namespace game
