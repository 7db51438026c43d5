#pragma once

#include <SDL_keyboard.h>
#include <SDL_keycode.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// What a key can do. The first four make up the stick; the rest are buttons and keys the game
// reads, and the app's own keys.
enum class Action {
    left,
    right,
    up,
    down,
    fire1,
    fire2,
    dive,
    back,
    submit,
    keypad0,
    keypad1,
    fullscreen,
    overlay,
};
inline constexpr int kActionCount = 13;

std::string_view actionName(Action action);

// Which keys trigger each action. Stored as text, one action per line:
//
//     # comment
//     fire1 = Space, J
//
// Key names are SDL's (as shown by SDL_GetKeyName). A missing action keeps its default keys;
// an action listed with nothing after "=" has no keys.
class KeyBindings {
  public:
    static KeyBindings defaults();

    // Throws std::runtime_error naming `source`, the line and what is wrong for an unknown
    // action, an unknown key name, a missing "=" or an action given twice.
    static KeyBindings parse(std::string_view text, const std::string& source);
    // Reads the file, or writes the defaults there (for the player to edit) when it is missing.
    // Throws like parse(), or when the file exists but cannot be read.
    static KeyBindings loadOrCreate(const std::filesystem::path& file);

    std::string serialise() const;

    // The actions a key triggers (a key may serve several).
    std::vector<Action> actionsOf(SDL_Keycode key) const;
    const std::vector<SDL_Keycode>& keysOf(Action action) const;
    void bind(Action action, std::vector<SDL_Keycode> keys);

  private:
    std::array<std::vector<SDL_Keycode>, kActionCount> keys_;
};

// The bindings file in the user's data folder.
std::filesystem::path defaultKeyBindingsFile();

}  // namespace app
