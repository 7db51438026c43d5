#pragma once
// An input source driven by code: tests and bots set what is held before each frame.

#include "engine/input/input_source.h"

#include <string_view>

namespace engine {

class ScriptedInput : public InputSource {
  public:
    // "Horizontal" or "Vertical"; throws std::invalid_argument for another name or a value
    // outside [-1, 1].
    void setAxis(std::string_view axis, float value);
    // "Fire1", "Fire2" or "Dive"; throws std::invalid_argument for another name.
    void setButton(std::string_view button, bool held);
    // The stick is made of keys (see InputState::digitalStick).
    void setDigitalStick(bool digital);
    void setTouchSeen(bool seen);
    void setKey(Key key, bool held);
    void setPointer(bool held, Vec2 position);
    // Lets go of everything.
    void releaseAll() { state_ = {}; }

    const InputState& state() const { return state_; }
    InputState read() override { return state_; }

  private:
    InputState state_;
};

}  // namespace engine
