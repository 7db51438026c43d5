#pragma once
// Named axes and buttons, keys and the primary pointer, as read at the start of the frame.
// Axes: "Horizontal", "Vertical" (raw, -1 .. 1). Buttons: "Fire1", "Fire2", "Dive". The back
// key is Key::Escape. "Down" and "Up" are true only in the frame where the state changed.

#include "engine/input/input_source.h"
#include "engine/input/scripted_input.h"

#include <bitset>
#include <memory>
#include <string_view>

namespace engine {

class Input {
  public:
    Input();

    // The built-in scripted source (used until another source is set).
    ScriptedInput& scripted() { return *scripted_; }
    // Replaces the source (nullptr goes back to the scripted one).
    void setSource(std::shared_ptr<InputSource> source);

    // Reads the source; the runtime calls it first thing in every frame.
    void beginFrame();

    // While held (a paused game), the named axes read 0 and the named buttons read up; keys and
    // the pointer still read. A button kept down through the hold is not pressed anew after it.
    void holdControls(bool held) { controlsHeld_ = held; }
    bool controlsHeld() const { return controlsHeld_; }

    // Throws std::invalid_argument naming an unknown axis or button.
    float getAxisRaw(std::string_view axis) const;
    bool getButton(std::string_view button) const;
    bool getButtonDown(std::string_view button) const;
    bool getButtonUp(std::string_view button) const;

    // See InputState.
    bool stickIsDigital() const { return now_.digitalStick; }
    bool touchSeen() const { return now_.touchSeen; }

    bool getKey(Key key) const { return now_.key(key); }
    bool getKeyDown(Key key) const { return now_.key(key) && !before_.key(key); }
    bool getKeyUp(Key key) const { return !now_.key(key) && before_.key(key); }
    // True in the frame the key was released, for the first caller only: one press is taken
    // by one reader.
    bool takeKeyUp(Key key);

    bool pointerHeld() const { return now_.pointerHeld; }
    bool pointerDown() const { return now_.pointerHeld && !before_.pointerHeld; }
    bool pointerUp() const { return !now_.pointerHeld && before_.pointerHeld; }
    Vec2 pointerPosition() const { return now_.pointerPosition; }
    // Whether a UI widget took this frame's pointer press; the UI layer sets it, and it is
    // cleared when the next frame begins.
    bool pointerOverUi() const { return pointerOverUi_; }
    void setPointerOverUi(bool taken) { pointerOverUi_ = taken; }

  private:
    std::shared_ptr<ScriptedInput> scripted_;
    std::shared_ptr<InputSource> source_;
    InputState before_;
    InputState now_;
    std::bitset<kKeyCount> keyUpsTaken_;
    bool pointerOverUi_ = false;
    bool controlsHeld_ = false;
};

}  // namespace engine
