/*
 * Looks a setting up first among the given key/value pairs and then in the process environment,
 * and turns the volume's text into a checked number. A key found in neither place yields nullopt,
 * which volume() answers with its default.
 */
#include "app/app_settings.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace app {

AppSettings::AppSettings(std::vector<std::pair<std::string, std::string>> given)
    : given_(std::move(given)) {}

std::string AppSettings::environmentName(std::string_view key) {
    std::string name = "PRISMFALL_";
    for (char c : key) {
        name += c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

std::optional<std::string> AppSettings::get(std::string_view key) const {
    // The last one given wins, as on any command line.
    for (auto it = given_.rbegin(); it != given_.rend(); ++it) {
        if (it->first == key) return it->second;
    }
    if (const char* value = std::getenv(environmentName(key).c_str())) return std::string(value);
    return std::nullopt;
}

float AppSettings::volume() const {
    std::optional<std::string> text = get("audio.volume");
    if (!text) return 0.8f;
    float value = 0.0f;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text has to be consumed, so "0.5x" is refused as well as an empty text. The
    // negated comparison also turns away NaN, for which every comparison is false.
    if (error != std::errc() || end != text->data() + text->size() || !(value >= 0.0f) ||
        value > 1.0f) {
        throw std::invalid_argument("setting audio.volume: '" + *text +
                                    "' is not a number from 0 to 1");
    }
    return value;
}

}  // namespace app
