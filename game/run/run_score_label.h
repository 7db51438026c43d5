#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine::ui {
class Text;
}

namespace game {

// The run's score on the level's HUD, kept up to date every frame.
class runScoreLabel : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Text> score;

    void update() override;
};

}  // namespace game
