#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/scene/runtime.h"
#include "engine/ui/ui_driver.h"
#include "game/content/game_process.h"
#include "game/core/character_sheet.h"
#include "game/core/game_manager.h"
#include "game/core/scene_system.h"
#include "game/loot/protocol_sprites.h"
#include "game/online/account_controller.h"
#include "game/online/embedded_server.h"
#include "game/online/play_fab_inventory.h"
#include "game/online/play_fab_saves.h"
#include "server/core/statistics.h"
#include "server/store/database.h"
#include "tests/game/online/loopback_http_server.h"
#include "tests/game/temp_file.h"

namespace game::testing {

// The whole game, headless, against the embedded backend (or the backend at `backendUrl`, on the
// SQLite database `backendDatabase`), with clean process-wide records around it. Frames are of
// `frameSeconds` of game time with a real `pause` after each: the backend answers in real time, and
// the profile refreshes must stay inside its request rate.
class GameSessionTest : public ::testing::Test {
  protected:
    GameSessionTest(double frameSeconds, std::chrono::milliseconds pause,
                    const std::string& backendUrl = {},
                    const std::filesystem::path& backendDatabase = {})
        : dataFolder_(tempFile("data")),
          backendDatabase_(backendDatabase.empty() ? EmbeddedServer::databaseIn(dataFolder_)
                                                   : backendDatabase),
          runtime(isolatedRuntime()),
          game(runtime, settings(backendUrl, dataFolder_)),
          ui(runtime),
          frameSeconds_(frameSeconds),
          pause_(pause) {}

    void frame() {
        runtime.step(frameSeconds_);
        std::this_thread::sleep_for(pause_);
    }

    // Frames until `done` holds, for at most a minute of real time.
    bool playUntil(const std::function<bool()>& done) {
        return pumpUntil([this] { frame(); }, done, std::chrono::seconds(60));
    }

    // Clicks as a player does: during a frame, so a scene load it asks for follows the frame.
    void click(const std::string& button) {
        const auto once = std::make_shared<engine::ListenerHandle>();
        *once = runtime.frameStarted().add([this, button, once] {
            runtime.frameStarted().remove(*once);
            ui.click(button);
        });
        frame();
    }

    // Writes the signed-in player's stored balances and statistics straight into the backend's
    // database, as if played for (once the account info has arrived).
    void seedProfile(const nlohmann::json& balances, const nlohmann::json& statistics) {
        ASSERT_TRUE(playUntil([] { return !AccountController::userID.empty(); }));
        auto db =
            server::open_database("sqlite:" + backendDatabase_.string(), server::DatabaseOptions{});
        server::with_write(*db, [&](server::Transaction& tx) {
            for (const auto& [code, amount] : balances.items())
                tx.execute(
                    "INSERT INTO balances (player_id, code, amount) VALUES ($1, $2, $3) "
                    "ON CONFLICT (player_id, code) DO UPDATE SET amount = balances.amount + "
                    "excluded.amount",
                    {AccountController::userID, code, amount.get<std::int64_t>()});
            for (const auto& [name, value] : statistics.items())
                server::set_statistic(tx, AccountController::userID, name, value.get<int32_t>());
        });
    }

    // Starts the game and waits for the device-id sign-in of the main menu and for the profile
    // refresh that shows the level cards.
    void startAndSignIn() {
        game.start();
        ASSERT_TRUE(playUntil([this] {
            return AccountController::controller && AccountController::controller->signedIn &&
                   !ui.visible("MainMenu/Levels/Waiting");
        }));
    }

  private:
    static OnlineSettings settings(const std::string& backendUrl,
                                   const std::filesystem::path& dataFolder) {
        OnlineSettings settings;
        settings.backendUrl = backendUrl;
        settings.dataFolder = dataFolder;
        std::filesystem::create_directories(settings.dataFolder);
        return settings;
    }

    static void resetRecords() {
        AccountController::reset();
        PlayFabSaves::reset();
        PlayFabInventory::reset();
        SceneSystem::reset();
        characterSheet::reset();
        gameManager::reset();
        protocolSprites::reset();
    }

    // The process-wide records start clean and are left clean, around the game's own lifetime.
    struct CleanRecords {
        CleanRecords() { resetRecords(); }
        ~CleanRecords() { resetRecords(); }
    } clean_;

    std::filesystem::path dataFolder_;
    std::filesystem::path backendDatabase_;

  protected:
    engine::Runtime runtime;
    GameProcess game;
    engine::ui::UiDriver ui;

  private:
    double frameSeconds_;
    std::chrono::milliseconds pause_;
};

}  // namespace game::testing
