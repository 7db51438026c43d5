#include "engine/input/input_source.h"

#include <array>

namespace engine {

namespace {

constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "Escape",    "Return", "Keypad0", "Keypad1", "Space", "Tab",
    "Backspace", "Up",     "Down",    "Left",    "Right"};

}  // namespace

std::string_view keyName(Key key) {
    const auto index = static_cast<std::size_t>(key);
    return index < kKeyCount ? kKeyNames[index] : std::string_view{"(unknown key)"};
}

std::optional<Key> keyNamed(std::string_view name) {
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

}  // namespace engine
