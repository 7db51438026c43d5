#pragma once

#include <gtest/gtest.h>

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
#include "game/online/play_fab_inventory.h"
#include "game/online/play_fab_saves.h"
#include "tests/game/online/loopback_http_server.h"
#include "tests/game/temp_file.h"

namespace game::testing {

// The whole game, headless, against the embedded backend (or the backend at `backendUrl`), with
// clean process-wide records around it. Frames are of `frameSeconds` of game time with a real
// `pause` after each: the backend answers in real time, and the profile refreshes must stay
// inside its request rate.
class GameSessionTest : public ::testing::Test {
  protected:
    GameSessionTest(double frameSeconds, std::chrono::milliseconds pause,
                    const std::string& backendUrl = {})
        : runtime(isolatedRuntime()),
          game(runtime, settings(backendUrl)),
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
    static OnlineSettings settings(const std::string& backendUrl) {
        OnlineSettings settings;
        settings.backendUrl = backendUrl;
        settings.dataFolder = tempFile("data");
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

  protected:
    engine::Runtime runtime;
    GameProcess game;
    engine::ui::UiDriver ui;

  private:
    double frameSeconds_;
    std::chrono::milliseconds pause_;
};

}  // namespace game::testing
