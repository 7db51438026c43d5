/*
 * Turns the program's arguments into AppOptions, or into an exit status when the program should
 * not go on. The options and their simple rules are declared first with CLI11, which checks ranges
 * and forbidden or required combinations while parsing. After that come the steps it does not
 * cover: copying values that were really given, splitting settings, deriving headless and checking
 * combinations that depend on it. Errors from both stages are thrown as CLI::ParseError types and
 * end in the same handler.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace app {
namespace {

glm::ivec2 parseSize(const std::string& text) {
    size_t x = text.find('x');
    int width = 0, height = 0;
    try {
        if (x == std::string::npos) throw std::invalid_argument(text);
        // stoi() stops at the first character that is not part of a number, so used has to match
        // the length of each part. In "1280x720" x is 4 and the parts use 4 and 3 characters;
        // "1280x720p" fails because the second part has 4 characters and only 3 are used.
        size_t used = 0;
        width = std::stoi(text.substr(0, x), &used);
        if (used != x) throw std::invalid_argument(text);
        height = std::stoi(text.substr(x + 1), &used);
        if (used != text.size() - x - 1) throw std::invalid_argument(text);
    } catch (const std::logic_error&) {
        throw CLI::ValidationError("--size", "'" + text + "' is not WIDTHxHEIGHT, e.g. 1280x720");
    }
    // The limits themselves are allowed.
    if (width < 320 || height < 200 || width > 16384 || height > 16384) {
        throw CLI::ValidationError("--size", "'" + text + "' is outside 320x200 .. 16384x16384");
    }
    return {width, height};
}

}  // namespace

std::variant<AppOptions, int> parseCommandLine(int argc, const char* const* argv) {
    AppOptions options;
    CLI::App cli{
        "Prismfall: a 3D action shooter.\n"
        "Steer with WASD or the arrow keys, fire with Space or J, swap weapons with Q or\n"
        "K, go back with Escape; click or tap an enemy to lock on. Game controllers and\n"
        "touch screens work too. F11 toggles fullscreen, F3 the developer overlay.",
        "prismfall"};
    // Options parsed into locals are copied to AppOptions only if they appear on the command line,
    // so that an absent option can be told from one given as 0.
    std::int64_t frames = 0;
    std::uint32_t seed = 0;
    std::int32_t level = 0;
    std::string size;
    std::vector<std::string> settings;

    cli.add_flag("--headless", options.headless,
                 "run without a window or sound at a fixed frame time (the log goes to stderr)");
    auto* framesOption = cli.add_option("--frames", frames, "stop after N frames, then exit")
                             ->check(CLI::Range(std::int64_t{1}, std::int64_t{1} << 40));
    auto* seedOption = cli.add_option("--seed", seed, "seed of the game's random numbers");
    cli.add_flag("--arena", options.arena, "start in the combat arena instead of the main menu");
    // excludes() by name looks the option up at once and throws if it is not declared yet, so
    // --arena has to stay above this. An exclusion works both ways, whichever option declares it.
    auto* levelOption =
        cli.add_option("--level", level,
                       "start a level of difficulty D at once, without signing in (for testing)")
            ->check(CLI::Range(0, 1000))
            ->excludes("--arena");
    cli.add_option("--backend", options.backendUrl,
                   "URL of a game backend to use instead of the embedded one");
    cli.add_option("--setting", settings, "a game setting as key=value (repeatable)");
    cli.add_flag("--fullscreen", options.fullscreen, "start in fullscreen");
    auto* sizeOption = cli.add_option("--size", size, "window size, e.g. 1280x720");
    cli.add_option("--key-bindings", options.keyBindingsFile,
                   "key bindings file (default: key-bindings.txt in the data folder)");
    cli.add_option("--screenshot", options.screenshotAtExit,
                   "save the last frame to this PNG file when the game stops");
    cli.add_option("--screen-tour", options.screenTourFolder,
                   "open every screen in turn, save a picture of each into this folder, then quit")
        ->excludes("--arena")
        ->excludes("--level");
    cli.add_flag("--no-vsync", options.noVsync, "do not wait for the display between frames");

    auto* bot = cli.add_flag("--bot", options.bot,
                             "let the bot play whole runs (headless, against the embedded backend "
                             "unless --backend; a fresh player each time)")
                    ->excludes(levelOption)
                    ->excludes("--arena");
    // needs(bot) makes the option an error without --bot, here and for the play options below.
    cli.add_flag("--window", options.window, "with --bot: play in a window, to watch")->needs(bot);
    cli.add_option("--runs", options.runs, "with --bot: runs to play (0: until stopped)")
        ->check(CLI::Range(0, 1000000))
        ->needs(bot);
    cli.add_option("--start-difficulty", options.startDifficulty,
                   "with --bot: the difficulty each run starts at")
        ->check(CLI::Range(0, 1000))
        ->needs(bot);
    cli.add_option("--levels-per-run", options.levelsPerRun,
                   "with --bot: end a run after N cleared levels (default 30)")
        ->check(CLI::Range(1, 1000000))
        ->needs(bot);
    double minutes = 0.0;
    auto* minutesOption =
        cli.add_option("--minutes", minutes,
                       "with --bot: stop after M minutes of real time, printing the resident "
                       "memory every minute (soak)")
            ->check(CLI::Range(0.01, 100000.0))
            ->needs(bot);
    // Has no needs() because either of two options will do, --bot or --replay; that is checked
    // after parsing.
    auto* report = cli.add_option("--report", options.reportFolder,
                                  "write levels.jsonl and runs.jsonl to this folder");
    cli.add_option("--record", options.recordFile,
                   "with --bot: write the seed and every frame's input to FILE")
        ->needs(bot)
        ->excludes("--window");
    // A record brings its own seed and its own end frame, so options that would set the seed, the
    // starting point or the length are refused.
    auto* replay = cli.add_option("--replay", options.replayFile,
                                  "play a recorded FILE back headless and print the hash of "
                                  "the final state")
                       ->excludes(bot)
                       ->excludes(seedOption)
                       ->excludes(levelOption)
                       ->excludes("--arena")
                       ->excludes(framesOption);

    // The checks below stay inside the try so that their errors are printed and turned into a
    // status like CLI11's own.
    try {
        cli.parse(argc, argv);
        // An option pointer tests true when the option was given, whatever its value, so --seed 0
        // still counts as a chosen seed.
        if (*framesOption) options.frames = frames;
        if (*seedOption) options.seed = seed;
        if (*levelOption) options.level = level;
        if (*sizeOption) options.windowSize = parseSize(size);
        for (const std::string& setting : settings) {
            // Splits at the first equals sign: "a=b=c" gives key "a" and value "b=c". "a=" is
            // accepted with an empty value, while "=b" and "a" are refused.
            size_t equals = setting.find('=');
            if (equals == std::string::npos || equals == 0) {
                throw CLI::ValidationError("--setting", "'" + setting + "' is not key=value");
            }
            options.settings.emplace_back(setting.substr(0, equals), setting.substr(equals + 1));
        }
        if (*minutesOption) options.minutes = minutes;
        if (*report && !options.bot && !*replay) {
            throw CLI::ValidationError("--report", "records are written by --bot or --replay");
        }
        // headless has to be settled before the picture checks below read it. A replay turns it
        // on, and a bot run has it on unless --window is given, so --bot with --screenshot is
        // refused without a window.
        if (!options.replayFile.empty()) options.headless = true;
        if (options.bot) options.headless = !options.window;
        if (options.window && options.headless) {
            throw CLI::ValidationError("--window", "--headless asks for no window");
        }
        if (options.headless && !options.screenshotAtExit.empty()) {
            throw CLI::ValidationError("--screenshot", "a headless run draws nothing to save");
        }
        if (options.headless && !options.screenTourFolder.empty()) {
            throw CLI::ValidationError("--screen-tour", "a headless run draws nothing to save");
        }
    } catch (const CLI::ParseError& error) {
        // --help arrives here too, as a ParseError with status 0, and prints to stdout. CLI11's
        // various error codes are all reduced to 2.
        int status = cli.exit(error, std::cout, std::cerr);
        return status == 0 ? 0 : 2;
    }
    return options;
}

}  // namespace app
