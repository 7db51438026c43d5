/*
 * Translates keys and buttons to names and back by using the enum value as an index into a name
 * table.
 */
#include "engine/input/input_source.h"

#include <fmt/format.h>

#include <array>
#include <stdexcept>

namespace engine {

namespace {

// Must follow the order of Key: "Space" sits at index 4 because Key::Space is 4. A new key needs
// its name at the same position.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "Escape",    "Return", "Keypad0", "Keypad1", "Space", "Tab",
    "Backspace", "Up",     "Down",    "Left",    "Right"};
constexpr std::array<std::string_view, kButtonCount> kButtonNames = {"Fire1", "Fire2", "Dive"};

}  // namespace

std::string_view keyName(Key key) {
    const auto index = static_cast<std::size_t>(key);
    // Key::Count and values beyond it get the placeholder, which keyNamed() does not accept back.
    return index < kKeyCount ? kKeyNames[index] : std::string_view{"(unknown key)"};
}

std::optional<Key> keyNamed(std::string_view name) {
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

std::string_view buttonName(Button button) {
    const auto index = static_cast<std::size_t>(button);
    return index < kButtonCount ? kButtonNames[index] : std::string_view{"(unknown button)"};
}

Button buttonNamed(std::string_view name) {
    for (std::size_t i = 0; i < kButtonCount; ++i) {
        if (kButtonNames[i] == name) return static_cast<Button>(i);
    }
    // Unlike keyNamed(), a miss throws, so callers can use the result as a bitset index unchecked.
    throw std::invalid_argument(
        fmt::format("unknown input button '{}' (known: Fire1, Fire2, Dive)", name));
}

}  // namespace engine
