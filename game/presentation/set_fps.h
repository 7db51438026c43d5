#pragma once

#include <string_view>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine::ui {
class Text;
class Toggle;
}  // namespace engine::ui

namespace game {

// One display-settings switch. Of its four toggles only the one it serves is set; the scene
// binds that toggle's value changes to the matching switch below. Each switch stores its
// preference at once and applies it to the live game at once: the frame rate, the quality
// level, and bloom and shadows through the live GraphicsSettings.
class setFPS : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Toggle> FPS;
    engine::Ref<engine::ui::Toggle> Bloom;
    engine::Ref<engine::ui::Toggle> shadows;
    // Stands for high resolution: on while "LowRes" is not 1.
    engine::Ref<engine::ui::Toggle> Res;
    // Shows the application's version when set.
    engine::Ref<engine::ui::Text> verInfo;

    // Shows the version and sets the served toggle from its preference, without raising it.
    // Done each time it is shown, so that no click can land on a toggle not yet set.
    void onEnable() override;

    // 60 frames per second and "HighFPS" 1, or 30 and 0.
    void set(bool high);
    void bloom(bool on);
    void Shadows(bool on);
    // "LowRes" 0 when on, 1 when off.
    void HiRes(bool on);

  private:
    void store(std::string_view key, bool on);
    void applyToScene();
};

}  // namespace game
