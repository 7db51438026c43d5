#pragma once

#include <SDL.h>

#include <bitset>
#include <glm/vec2.hpp>
#include <map>
#include <optional>
#include <set>

#include "app/input/key_bindings.h"
#include "app/input/touch_controls.h"
#include "engine/input/input_source.h"

namespace app {

// The engine's input read from real devices: keyboard (through the key bindings), mouse, game
// controllers and touch (the on-screen controls). The app hands every SDL event to handle();
// the runtime reads the merged state once a frame.
//
// A press that is released again before the next read still shows as held in that read, so a
// quick tap or click is never lost between two frames.
class DeviceInput : public engine::InputSource {
  public:
    explicit DeviceInput(KeyBindings bindings = KeyBindings::defaults());
    ~DeviceInput() override;
    DeviceInput(const DeviceInput&) = delete;
    DeviceInput& operator=(const DeviceInput&) = delete;

    // Framebuffer size and framebuffer pixels per window point, for pointer positions.
    void setScreen(glm::ivec2 framebufferSize, glm::vec2 pixelsPerPoint);

    void handle(const SDL_Event& event);
    engine::InputState read() override;

    // True once for each press of an app key (fullscreen, overlay) since the last call.
    bool takePressed(Action action);

    TouchControls& touchControls() { return touch_; }
    bool touchSeen() const { return touchSeen_; }
    size_t controllerCount() const { return controllers_.size(); }

    // Stick dead zone, as a share of full deflection.
    static constexpr float kDeadZone = 0.25f;

  private:
    void onKey(SDL_Keycode key, bool down);
    void onControllerButton(Uint8 button, bool down);
    void setPointer(bool held, glm::vec2 topLeftPixels);
    glm::vec2 controllerStick() const;
    bool controllerTriggerHeld() const;
    void press(engine::Button button);
    void press(engine::Key key);

    KeyBindings bindings_;
    glm::ivec2 framebufferSize_{1, 1};
    glm::vec2 pixelsPerPoint_{1.0f};

    std::set<SDL_Keycode> keysDown_;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    std::set<Uint8> controllerButtonsDown_;
    TouchControls touch_;
    bool touchSeen_ = false;

    bool mouseHeld_ = false;
    std::optional<SDL_FingerID> pointerFinger_;
    glm::vec2 pointerPosition_{0.0f};  // engine convention: origin bottom left
    bool pointerPressedSinceRead_ = false;

    std::bitset<engine::kButtonCount> buttonsPressedSinceRead_;
    std::bitset<engine::kKeyCount> keysPressedSinceRead_;
    std::bitset<kActionCount> appActionsPressed_;
};

}  // namespace app
