#pragma once

#include <string>

#include "engine/scene/behaviour.h"

namespace game {

// The start-up scene's object: writes the display preferences that are missing, sets the frame
// rate, initialises the rewarded-video service and loads the main menu.
class initStore : public engine::Behaviour {
  public:
    initStore();

    // The rewarded-video service's game identifier; a setting, the service's own by default.
    std::string gameId;

    void start() override;
};

}  // namespace game
