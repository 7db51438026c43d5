#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine::ui {
class Text;
}

namespace game {

// A text that fades from full to 0.35 alpha in 0.65 s of game time and jumps back, over and
// over; a fresh one shows full alpha in its first frame.
class Blinking : public engine::Behaviour {
  public:
    static constexpr float lowest = 0.35f;

    engine::Ref<engine::ui::Text> text;
    float alpha = 0.0f;

    // Takes the object's own label.
    void start() override;
    void update() override;
};

}  // namespace game
