/*
 * Builds the runtime, the clips and the game process from the options, and lets start() choose
 * what opens first. The runtime comes first because the process is built on it, and the arena
 * scene is registered only when asked for.
 */
#include "app/game_instance.h"

#include "engine/platform/random.h"
#include "game/content/arena_scene.h"
#include "game/content/content_file.h"
#include "game/core/scene_system.h"

namespace app {
namespace {

// The build index of the development arena, beside the game's own scenes 0 to 2.
constexpr int kArenaScene = 100;

engine::RuntimeSettings runtimeSettings(const std::filesystem::path& ownFolder) {
    engine::RuntimeSettings settings;
    if (!ownFolder.empty()) settings.prefsFile = ownFolder / "prefs.json";
    return settings;
}

game::OnlineSettings onlineSettings(const AppOptions& options, const AppSettings& settings,
                                    const std::filesystem::path& ownFolder) {
    game::OnlineSettings online =
        game::OnlineSettings::read([&](std::string_view key) -> std::optional<std::string> {
            // An address from the command line wins over the setting of the same key; all other
            // keys go straight to the settings.
            if (key == "backend.url" && !options.backendUrl.empty()) return options.backendUrl;
            return settings.get(key);
        });
    if (!ownFolder.empty()) online.dataFolder = ownFolder;
    // A replay counts as a bot run here, even without the bot option.
    online.embeddedForBot = options.bot || !options.replayFile.empty();
    return online;
}

}  // namespace

GameInstance::GameInstance(const AppOptions& options, const AppSettings& settings,
                           const std::filesystem::path& ownFolder)
    : runtime(runtimeSettings(ownFolder)),
      clips(engine::ClipCatalog::load(game::assetsDirectory() / "audio" / "clips.json")),
      arena(options.arena),
      level(options.level) {
    // Seeded before the process is built, so random numbers drawn from then on follow the seed.
    if (options.seed) runtime.random().reseed(*options.seed);
    process =
        std::make_unique<game::GameProcess>(runtime, onlineSettings(options, settings, ownFolder));
    if (arena) runtime.registerScene(kArenaScene, game::buildArena);
}

void GameInstance::start() {
    // A level wins over the arena when both are given. Both set the frame rate themselves, and
    // neither calls process->start().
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

}  // namespace app
