#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

// The game's settings ("backend.url", "audio.volume", ...): given on the command line
// (--setting key=value, --backend URL), else in the environment as PRISMFALL_ and the key in
// capitals with dots as underscores (PRISMFALL_BACKEND_URL), else unset.
class AppSettings {
  public:
    explicit AppSettings(std::vector<std::pair<std::string, std::string>> given = {});

    std::optional<std::string> get(std::string_view key) const;

    // "audio.volume": 0 .. 1, default 0.8. Throws std::invalid_argument naming the setting and
    // its value when it is not a number in that range.
    float volume() const;

    static std::string environmentName(std::string_view key);

  private:
    std::vector<std::pair<std::string, std::string>> given_;
};

}  // namespace app
