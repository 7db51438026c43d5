#include "app/game_launcher.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <iostream>
#include <optional>
#include <string>

#include "app/app_settings.h"
#include "app/desktop_app.h"
#include "app/headless_runner.h"
#include "app/input/key_bindings.h"
#include "app/platform/display_check.h"
#include "app/platform/driver_leaks.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/clip_catalog.h"
#include "engine/audio/recording_mixer.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/render/screenshot_requests.h"
#include "engine/scene/runtime.h"
#include "engine/ui/sprite_catalog.h"
#include "game/content/arena_scene.h"
#include "game/content/content_file.h"
#include "game/content/game_process.h"
#include "game/content/screen_tour.h"
#include "game/core/scene_system.h"

namespace app {
namespace {

std::atomic<bool> stopRequested{false};

void onStopSignal(int) {
    stopRequested = true;
}

game::OnlineSettings onlineSettings(const AppOptions& options, const AppSettings& settings) {
    return game::OnlineSettings::read([&](std::string_view key) -> std::optional<std::string> {
        if (key == "backend.url" && !options.backendUrl.empty()) return options.backendUrl;
        return settings.get(key);
    });
}

// The build index of the development arena, beside the game's own scenes 0 to 2.
constexpr int kArenaScene = 100;

// The game process and the runtime it runs in, set up the same way with and without a window.
struct Game {
    engine::Runtime runtime;
    engine::ClipCatalog clips;
    std::unique_ptr<game::GameProcess> process;
    bool arena;
    std::optional<std::int32_t> level;

    Game(const AppOptions& options, const AppSettings& settings)
        : clips(engine::ClipCatalog::load(game::assetsDirectory() / "audio" / "clips.json")),
          arena(options.arena),
          level(options.level) {
        if (options.seed) runtime.random().reseed(*options.seed);
        process = std::make_unique<game::GameProcess>(runtime, onlineSettings(options, settings));
        if (arena) runtime.registerScene(kArenaScene, game::buildArena);
    }
    // The main menu (through the start-up scene), a level, or the arena at 60 frames per second.
    void start() {
        if (level) {
            runtime.setTargetFrameRate(60);
            game::SceneSystem::startGame(*level);
            return;
        }
        if (!arena) {
            process->start();
            return;
        }
        runtime.setTargetFrameRate(60);
        runtime.loadScene(kArenaScene);
    }
};

int runHeadlessGame(const AppOptions& options, const AppSettings& settings) {
    Game game(options, settings);
    // Sounds are counted, not heard; each lasts its clip's length in game time.
    engine::setAudioMixer(std::make_shared<engine::RecordingMixer>(
        game.clips, [&game] { return game.runtime.time().time(); }));
    game.start();
    std::int64_t frames = runHeadless(game.runtime, options.frames, stopRequested);
    for (const engine::ScreenshotRequest& request : engine::takeScreenshotRequests()) {
        engine::log::warning("screenshot '{}' not saved: nothing is drawn without a window",
                             request.path);
    }
    engine::log::info("headless run ended after {} frames ({:.1f} s of game time)", frames,
                      game.runtime.time().time());
    engine::setAudioMixer(nullptr);
    return 0;
}

int runWindowedGame(const AppOptions& options, const AppSettings& settings) {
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
        Game game(options, settings);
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
        DesktopApp app(game.runtime, std::move(desktop));
        game.start();
        std::optional<game::ScreenTour> tour;
        if (!options.screenTourFolder.empty()) {
            tour.emplace(
                game.runtime, options.screenTourFolder,
                std::to_string(options.windowSize.x) + "x" + std::to_string(options.windowSize.y));
        }
        status = app.run(options.frames);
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
        return options.headless ? runHeadlessGame(options, settings)
                                : runWindowedGame(options, settings);
    } catch (const std::exception& error) {
        engine::log::error("{}", error.what());
        return 1;
    }
}

}  // namespace app
