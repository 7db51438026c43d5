#include "engine/input/input.h"

#include <fmt/format.h>

#include <stdexcept>

namespace engine {

namespace {

Button buttonNamed(std::string_view name) {
    if (name == "Fire1") return Button::Fire1;
    if (name == "Fire2") return Button::Fire2;
    throw std::invalid_argument(
        fmt::format("unknown input button '{}' (known: Fire1, Fire2)", name));
}

}  // namespace

Input::Input() : scripted_(std::make_shared<ScriptedInput>()), source_(scripted_) {}

void Input::setSource(std::shared_ptr<InputSource> source) {
    source_ = source ? std::move(source) : scripted_;
}

void Input::beginFrame() {
    before_ = now_;
    now_ = source_->read();
    pointerOverUi_ = false;
}

float Input::getAxisRaw(std::string_view axis) const {
    if (axis == "Horizontal") return now_.horizontal;
    if (axis == "Vertical") return now_.vertical;
    throw std::invalid_argument(
        fmt::format("unknown input axis '{}' (known: Horizontal, Vertical)", axis));
}

bool Input::getButton(std::string_view button) const {
    return now_.button(buttonNamed(button));
}

bool Input::getButtonDown(std::string_view button) const {
    const Button b = buttonNamed(button);
    return now_.button(b) && !before_.button(b);
}

bool Input::getButtonUp(std::string_view button) const {
    const Button b = buttonNamed(button);
    return !now_.button(b) && before_.button(b);
}

}  // namespace engine
