#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine::ui {
class Text;
}

namespace game {

// Shows the account controller's status message in a menu label, every frame; while a
// Facebook sign-in waits for the player, it shows where to confirm it instead.
class accountStatusLabel : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Text> label;

    void update() override;
};

}  // namespace game
