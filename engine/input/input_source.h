#pragma once
// Where input comes from: the desktop app feeds real devices, tests and bots a ScriptedInput.
// A source reports what is held right now; Input derives "went down/up this frame" from it.

#include "engine/math/math.h"

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Key : std::uint8_t {
    Escape,  // the back key
    Return,
    Keypad0,
    Keypad1,
    Space,
    Tab,
    Backspace,
    Up,
    Down,
    Left,
    Right,
    Count
};
inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

std::string_view keyName(Key key);
// The key with this name (as keyName gives it), if any.
std::optional<Key> keyNamed(std::string_view name);

// "Fire1" (fire), "Fire2" (swap), "Dive" (a dive on its own key, for sticks made of keys).
enum class Button : std::uint8_t { Fire1, Fire2, Dive, Count };
inline constexpr std::size_t kButtonCount = static_cast<std::size_t>(Button::Count);

std::string_view buttonName(Button button);
// The button with this name; throws std::invalid_argument naming an unknown one.
Button buttonNamed(std::string_view name);

// Everything held at one moment. Axes are raw values in [-1, 1].
struct InputState {
    float horizontal = 0.0f;
    float vertical = 0.0f;
    // The stick comes from keys or a d-pad: each direction is on or off, so a short press is
    // no flick of a stick.
    bool digitalStick = false;
    // A touch screen has been used since the program started.
    bool touchSeen = false;
    std::bitset<kButtonCount> buttons;
    std::bitset<kKeyCount> keys;
    bool pointerHeld = false;
    Vec2 pointerPosition{0.0f};  // pixels, origin at the bottom left

    bool button(Button b) const { return buttons.test(static_cast<std::size_t>(b)); }
    bool key(Key k) const { return keys.test(static_cast<std::size_t>(k)); }
};

class InputSource {
  public:
    virtual ~InputSource() = default;
    // Called once at the start of every frame.
    virtual InputState read() = 0;
};

}  // namespace engine
