/*
 * Turns key binding text into a list of SDL keys per action and back, and finds the actions of a
 * key. loadOrCreate() writes out the defaults through serialise() when there is no file; otherwise
 * it hands the file's text to parse(), which lays the listed lines over the defaults. Names and
 * key lists are both indexed by the Action value, so the enum, kActionNames and keys_ must stay in
 * step. Malformed text raises an exception, while a failed write of the defaults only logs a
 * warning.
 */
#include "app/input/key_bindings.h"

#include <SDL_keyboard.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"

namespace app {
namespace {

// Entry i names the Action with value i, so fire1, the fifth enumerator, is entry 4. A new action
// needs its name at the same position here; a list that is too short still compiles and leaves
// empty names at the end.
constexpr std::array<std::string_view, kActionCount> kActionNames{
    "left", "right",  "up",      "down",    "fire1",      "fire2",  "dive",
    "back", "submit", "keypad0", "keypad1", "fullscreen", "overlay"};

// The result is a view into the argument, so it must not outlive that text. Carriage return counts
// as a blank so that files with Windows line ends parse the same.
std::string_view trim(std::string_view text) {
    const char* blanks = " \t\r";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::optional<Action> actionNamed(std::string_view name) {
    for (int i = 0; i < kActionCount; ++i) {
        if (kActionNames[static_cast<size_t>(i)] == name) return static_cast<Action>(i);
    }
    return std::nullopt;
}

std::string knownActions() {
    std::string out;
    for (std::string_view name : kActionNames) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

}  // namespace

std::string_view actionName(Action action) {
    return kActionNames[static_cast<size_t>(action)];
}

KeyBindings KeyBindings::defaults() {
    KeyBindings b;
    b.bind(Action::left, {SDLK_a, SDLK_LEFT});
    b.bind(Action::right, {SDLK_d, SDLK_RIGHT});
    b.bind(Action::up, {SDLK_w, SDLK_UP});
    b.bind(Action::down, {SDLK_s, SDLK_DOWN});
    b.bind(Action::fire1, {SDLK_SPACE, SDLK_j});
    b.bind(Action::fire2, {SDLK_q, SDLK_k});
    b.bind(Action::dive, {SDLK_LSHIFT, SDLK_l});
    b.bind(Action::back, {SDLK_ESCAPE});
    b.bind(Action::submit, {SDLK_RETURN, SDLK_KP_ENTER});
    b.bind(Action::keypad0, {SDLK_KP_0});
    b.bind(Action::keypad1, {SDLK_KP_1});
    b.bind(Action::fullscreen, {SDLK_F11});
    b.bind(Action::overlay, {SDLK_F3});
    return b;
}

KeyBindings KeyBindings::parse(std::string_view text, const std::string& source) {
    KeyBindings bindings = defaults();
    // The bindings already hold defaults, so they cannot show whether a line has set an action;
    // this array records it for the duplicate check.
    std::array<bool, kActionCount> seen{};
    int lineNumber = 0;
    std::istringstream lines{std::string(text)};
    std::string rawLine;
    while (std::getline(lines, rawLine)) {
        // Skipped lines count too, so the number in an error matches what a text editor shows.
        ++lineNumber;
        auto where = [&] { return source + " line " + std::to_string(lineNumber) + ": "; };
        std::string_view line = trim(rawLine);
        if (line.empty() || line.front() == '#') continue;
        size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            throw std::runtime_error(where() + "expected 'action = key, key', found '" +
                                     std::string(line) + "'");
        }
        std::string_view name = trim(line.substr(0, equals));
        std::optional<Action> action = actionNamed(name);
        if (!action) {
            throw std::runtime_error(where() + "unknown action '" + std::string(name) +
                                     "' (known: " + knownActions() + ")");
        }
        auto index = static_cast<size_t>(*action);
        if (seen[index]) {
            throw std::runtime_error(where() + "action '" + std::string(name) +
                                     "' is bound a second time");
        }
        seen[index] = true;
        std::vector<SDL_Keycode> keys;
        std::string_view rest = line.substr(equals + 1);
        // For " Space, J" the first pass takes "Space" and leaves " J", and the second takes "J"
        // and leaves nothing. A trailing comma is accepted because only blanks follow it, but
        // "Space,,J" gives an empty name and throws.
        while (!trim(rest).empty()) {
            size_t comma = rest.find(',');
            // Copied into a string because SDL needs a terminating null, which a view into the
            // line does not have.
            std::string keyName(trim(rest.substr(0, comma)));
            rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
            SDL_Keycode key = SDL_GetKeyFromName(keyName.c_str());
            if (keyName.empty() || key == SDLK_UNKNOWN) {
                throw std::runtime_error(where() + "'" + keyName + "' is not a key name");
            }
            keys.push_back(key);
        }
        bindings.bind(*action, std::move(keys));
    }
    return bindings;
}

std::string KeyBindings::serialise() const {
    std::string out =
        "# Prismfall key bindings: action = key, key (SDL key names). Delete a line to get its\n"
        "# default back; leave the keys empty to unbind an action.\n";
    // An action without keys comes out as "fire1 =", which parse() reads back as unbound instead
    // of restoring its default.
    for (int i = 0; i < kActionCount; ++i) {
        out += kActionNames[static_cast<size_t>(i)];
        out += " =";
        const auto& keys = keys_[static_cast<size_t>(i)];
        for (size_t k = 0; k < keys.size(); ++k) {
            out += k == 0 ? " " : ", ";
            out += SDL_GetKeyName(keys[k]);
        }
        out += '\n';
    }
    return out;
}

KeyBindings KeyBindings::loadOrCreate(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        KeyBindings bindings = defaults();
        // The error is not checked here: if the folder is still missing, the file cannot be opened
        // and the stream test below reports it.
        std::filesystem::create_directories(file.parent_path(), error);
        std::ofstream out(file);
        out << bindings.serialise();
        if (!out) {
            engine::log::warning("key bindings: cannot write the defaults to '{}'", file.string());
        }
        return bindings;
    }
    std::ifstream in(file);
    if (!in) throw std::runtime_error("key bindings file '" + file.string() + "' cannot be read");
    std::stringstream text;
    // An empty file sets the fail state of text, but str() still returns an empty string and
    // parse() then yields the defaults.
    text << in.rdbuf();
    return parse(text.str(), "key bindings file '" + file.string() + "'");
}

std::vector<Action> KeyBindings::actionsOf(SDL_Keycode key) const {
    std::vector<Action> actions;
    for (int i = 0; i < kActionCount; ++i) {
        const auto& keys = keys_[static_cast<size_t>(i)];
        // An action appears once even if its list holds the key twice, and the result follows enum
        // order.
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
            actions.push_back(static_cast<Action>(i));
        }
    }
    return actions;
}

const std::vector<SDL_Keycode>& KeyBindings::keysOf(Action action) const {
    return keys_[static_cast<size_t>(action)];
}

// Replaces the action's whole list. Other actions that share one of the keys keep it.
void KeyBindings::bind(Action action, std::vector<SDL_Keycode> keys) {
    keys_[static_cast<size_t>(action)] = std::move(keys);
}

std::filesystem::path defaultKeyBindingsFile() {
    return engine::dataFolder() / "key-bindings.txt";
}

}  // namespace app
