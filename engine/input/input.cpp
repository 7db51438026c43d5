/*
 * Compares two snapshots, this frame's and the last one's, to tell held from just pressed or
 * released. beginFrame() shifts them once per frame; a second call in the same frame would lose
 * the edges.
 */
#include "engine/input/input.h"

#include <fmt/format.h>

#include <stdexcept>

namespace engine {

// source_ copies scripted_, which works because scripted_ is declared first in the class.
Input::Input() : scripted_(std::make_shared<ScriptedInput>()), source_(scripted_) {}

void Input::setSource(std::shared_ptr<InputSource> source) {
    source_ = source ? std::move(source) : scripted_;
}

void Input::beginFrame() {
    before_ = now_;
    now_ = source_->read();
    pointerOverUi_ = false;
    keyUpsTaken_.reset();
}

bool Input::takeKeyUp(Key key) {
    const auto index = static_cast<std::size_t>(key);
    // A taken release stays visible to getKeyUp(); only later takeKeyUp() calls get false.
    if (!getKeyUp(key) || keyUpsTaken_.test(index)) return false;
    keyUpsTaken_.set(index);
    return true;
}

float Input::getAxisRaw(std::string_view axis) const {
    if (axis == "Horizontal") return controlsHeld_ ? 0.0f : now_.horizontal;
    if (axis == "Vertical") return controlsHeld_ ? 0.0f : now_.vertical;
    throw std::invalid_argument(
        fmt::format("unknown input axis '{}' (known: Horizontal, Vertical)", axis));
}

bool Input::getButton(std::string_view button) const {
    // Looked up before the hold check, so an unknown name throws even while controls are held.
    const Button b = buttonNamed(button);
    return !controlsHeld_ && now_.button(b);
}

bool Input::getButtonDown(std::string_view button) const {
    const Button b = buttonNamed(button);
    return !controlsHeld_ && now_.button(b) && !before_.button(b);
}

bool Input::getButtonUp(std::string_view button) const {
    const Button b = buttonNamed(button);
    return !controlsHeld_ && !now_.button(b) && before_.button(b);
}

}  // namespace engine
