#pragma once

#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine::ui {
class Image;
}

namespace game {

// Fills the fire button's image while "Fire1" is held, one full turn per second held, and
// colours it full once it has been held a second.
class shootButtonFill : public engine::Behaviour {
  public:
    engine::Vec4 notFull{1.0f, 1.0f, 1.0f, 0.5f};
    engine::Vec4 full{1.0f, 1.0f, 1.0f, 1.0f};
    // Seconds the fire button has been held.
    float amount = 0.0f;
    engine::Ref<engine::ui::Image> image;

    // Takes the image of its own object; throws std::logic_error naming the object without one.
    void awake() override;
    void update() override;
    void onDisable() override;
};

}  // namespace game
