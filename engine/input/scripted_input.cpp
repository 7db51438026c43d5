/*
 * Setters edit one stored state that read() hands out whole, so a value stays in force over frames
 * until it is changed or released.
 */
#include "engine/input/scripted_input.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace engine {

void ScriptedInput::setAxis(std::string_view axis, float value) {
    // The finite test is what stops NaN, since both range comparisons are false for it. Throwing
    // here leaves the state unchanged.
    if (!std::isfinite(value) || value < -1.0f || value > 1.0f) {
        throw std::invalid_argument(fmt::format(
            "input axis '{}' cannot be set to {}: values go from -1 to 1", axis, value));
    }
    if (axis == "Horizontal") {
        state_.horizontal = value;
    } else if (axis == "Vertical") {
        state_.vertical = value;
    } else {
        throw std::invalid_argument(
            fmt::format("unknown input axis '{}' (known: Horizontal, Vertical)", axis));
    }
}

void ScriptedInput::setButton(std::string_view button, bool held) {
    // An unknown name throws inside buttonNamed(), before any bit changes.
    state_.buttons.set(static_cast<std::size_t>(buttonNamed(button)), held);
}

void ScriptedInput::setKey(Key key, bool held) {
    // The bitset throws std::out_of_range for Key::Count or above.
    state_.keys.set(static_cast<std::size_t>(key), held);
}

void ScriptedInput::setDigitalStick(bool digital) {
    state_.digitalStick = digital;
}

void ScriptedInput::setTouchSeen(bool seen) {
    state_.touchSeen = seen;
}

void ScriptedInput::setPointer(bool held, Vec2 position) {
    state_.pointerHeld = held;
    state_.pointerPosition = position;
}

}  // namespace engine
