/*
 * Turns the parsed options into one run and its exit status. Both the windowed and the headless
 * path build a GameInstance, attach the autoplay if there is one, choose the input source, start
 * the game, loop, and let the autoplay finish. SIGINT and SIGTERM only raise a flag that both
 * loops check between frames, so the work after the loop still gets done.
 */
#include "app/game_launcher.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <iostream>
#include <optional>
#include <string>

#include "app/app_settings.h"
#include "app/autoplay_launch.h"
#include "app/bot/autoplay.h"
#include "app/desktop_app.h"
#include "app/game_instance.h"
#include "app/headless_runner.h"
#include "app/input/key_bindings.h"
#include "app/platform/display_check.h"
#include "app/platform/driver_leaks.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/recording_mixer.h"
#include "engine/platform/log.h"
#include "engine/render/screenshot_requests.h"
#include "engine/ui/sprite_catalog.h"
#include "game/content/content_file.h"
#include "game/content/screen_tour.h"

namespace app {
namespace {

// At namespace scope because a signal handler is passed nothing but the signal number, and atomic
// because it can interrupt the loop that reads the flag.
std::atomic<bool> stopRequested{false};

void onStopSignal(int) {
    stopRequested = true;
}

int runHeadlessGame(const AppOptions& options, const AppSettings& settings) {
    const AutoplayLaunch launch(options);
    GameInstance game(launch.options(), settings, launch.folder());
    // Null when nobody plays automatically. It is declared after the game it is attached to, so it
    // is destroyed first.
    const std::unique_ptr<Autoplay> autoplay = launch.attach(game);
    // Sounds are counted, not heard; each lasts its clip's length in game time.
    engine::setAudioMixer(std::make_shared<engine::RecordingMixer>(
        game.clips, [&game] { return game.runtime.time().time(); },
        engine::RecordingMixer::History::soundingOnly));
    if (autoplay) game.runtime.input().setSource(autoplay->input());
    game.start();
    // The bot plays as fast as it can; a replay runs its record's frames.
    const auto pace = autoplay || options.frames ? Pace::asFastAsPossible : Pace::realTime;
    // The autoplay's own limit goes before the frames option; with neither, the run lasts until
    // the game quits or a stop signal comes.
    const auto limit = autoplay && autoplay->frameLimit() ? autoplay->frameLimit() : options.frames;
    std::int64_t frames = runHeadless(game.runtime, limit, stopRequested, pace);
    const int status = autoplay ? autoplay->finish(frames) : 0;
    for (const engine::ScreenshotRequest& request : engine::takeScreenshotRequests()) {
        engine::log::warning("screenshot '{}' not saved: nothing is drawn without a window",
                             request.path);
    }
    engine::log::info("headless run ended after {} frames ({:.1f} s of game time)", frames,
                      game.runtime.time().time());
    // The mixer's clock refers to `game`, so the mixer is taken out before that local is
    // destroyed.
    engine::setAudioMixer(nullptr);
    return status;
}

int runWindowedGame(const AppOptions& options, const AppSettings& settings) {
    // Lets controller input through while the window is not in focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        std::cerr << noDisplayAdvice(std::string("the display cannot be opened: ") +
                                     SDL_GetError());
        return 2;
    }
    if (auto missing = missingDisplay()) {
        std::cerr << noDisplayAdvice(*missing);
        SDL_Quit();
        return 2;
    }
    keepGlDriverLoaded();
    int status = 0;
    {
        // This block ends before SDL_Quit(), so the window and its GL context are gone by then.
        // Within it the app is declared after the game and is destroyed first, as it refers to the
        // game's runtime and clips.
        const AutoplayLaunch launch(options);
        GameInstance game(launch.options(), settings, launch.folder());
        const std::unique_ptr<Autoplay> autoplay = launch.attach(game);
        DesktopOptions desktop;
        desktop.window.size = options.windowSize;
        desktop.window.fullscreen = options.fullscreen;
        desktop.window.vsync = !options.noVsync;
        desktop.keyBindings = KeyBindings::loadOrCreate(
            options.keyBindingsFile.empty() ? defaultKeyBindingsFile()
                                            : std::filesystem::path(options.keyBindingsFile));
        desktop.spriteFolder = game::assetsDirectory() / "sprites";
        desktop.sprites = engine::ui::SpriteCatalog::load(desktop.spriteFolder / "sprites.json");
        desktop.clips = &game.clips;
        desktop.volume = settings.volume();
        desktop.screenshotAtExit = options.screenshotAtExit;
        desktop.stopRequested = &stopRequested;
        // The constructor makes the devices the runtime's input source, so the bot's source must
        // be set after it or the devices would win.
        DesktopApp app(game.runtime, std::move(desktop));
        // The bot's hands replace the devices; the window still shows and closes.
        if (autoplay) game.runtime.input().setSource(autoplay->input());
        game.start();
        std::optional<game::ScreenTour> tour;
        if (!options.screenTourFolder.empty()) {
            // The tour is labelled with the requested window size, "1280x720" by default.
            tour.emplace(
                game.runtime, options.screenTourFolder,
                std::to_string(options.windowSize.x) + "x" + std::to_string(options.windowSize.y));
        }
        status = app.run(options.frames);
        // The higher status wins: 0 from the window and 1 from the autoplay gives 1.
        if (autoplay) status = std::max(status, autoplay->finish(game.runtime.time().frameCount()));
    }
    SDL_Quit();
    return status;
}

}  // namespace

int launchGame(const AppOptions& options) {
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    AppSettings settings(options.settings);
    try {
        // Exceptions from either path end as status 1, apart from the 2 that a display that cannot
        // be opened returns.
        return options.headless ? runHeadlessGame(options, settings)
                                : runWindowedGame(options, settings);
    } catch (const std::exception& error) {
        engine::log::error("{}", error.what());
        return 1;
    }
}

}  // namespace app
