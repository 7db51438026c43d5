#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/app_settings.h"
#include "app/command_line.h"
#include "engine/audio/clip_catalog.h"
#include "engine/scene/runtime.h"
#include "game/content/game_process.h"

namespace app {

// The game process and the runtime it runs in, set up the same way with and without a window,
// for a player or for the bot.
struct GameInstance {
    // A folder of its own for the stored preferences, the device id and the embedded backend's
    // database; empty: the user's data folder.
    GameInstance(const AppOptions& options, const AppSettings& settings,
                 const std::filesystem::path& ownFolder = {});

    // The main menu (through the start-up scene), a level, or the arena at 60 frames per
    // second, as the options asked.
    void start();

    engine::Runtime runtime;
    engine::ClipCatalog clips;
    std::unique_ptr<game::GameProcess> process;
    bool arena;
    std::optional<std::int32_t> level;
};

}  // namespace app
