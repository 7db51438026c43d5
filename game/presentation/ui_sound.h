#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class AudioSource;
namespace ui {
class Button;
}
}  // namespace engine

namespace game {

// A button's click sound: when created it takes its object's button and plays `AudioSound` at
// every click.
class UISound : public engine::Behaviour {
  public:
    engine::Ref<engine::AudioSource> AudioSound;
    engine::Ref<engine::ui::Button> MyButton;

    void awake() override;
    void playSound();
};

}  // namespace game
