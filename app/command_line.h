#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace app {

struct AppOptions {
    bool headless = false;
    std::optional<std::int64_t> frames;  // stop after this many frames
    std::optional<std::uint32_t> seed;   // seeds the game's random source
    bool arena = false;                  // start in the combat arena instead of the main menu
    std::optional<std::int32_t> level;   // start a level of this difficulty, not signed in
    std::string backendUrl;              // empty: the embedded backend (or the setting)
    std::vector<std::pair<std::string, std::string>> settings;  // --setting key=value
    bool fullscreen = false;
    glm::ivec2 windowSize{1280, 720};
    std::string keyBindingsFile;   // empty: key-bindings.txt in the data folder
    std::string screenshotAtExit;  // a PNG of the last frame (windowed runs)
    std::string screenTourFolder;  // pictures of every screen into this folder, then quit
    bool noVsync = false;

    // The bot (--bot) plays whole runs by itself, headless unless `window`.
    bool bot = false;
    bool window = false;
    std::int32_t runs = 1;  // 0: until stopped or `minutes` have passed
    std::int32_t startDifficulty = 0;
    std::int32_t levelsPerRun = 30;  // a run that lives on ends after this many levels
    std::optional<double> minutes;
    std::string reportFolder;  // records per level and per run
    std::string recordFile;    // the seed and every frame's input
    std::string replayFile;    // plays a record back and prints the final state's hash
};

// Parses the command line. Returns the options, or the exit status when the program should
// stop at once (0 after --help, 2 after a usage error, which has been printed to stderr).
std::variant<AppOptions, int> parseCommandLine(int argc, const char* const* argv);

}  // namespace app
