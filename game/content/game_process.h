#pragma once

#include <memory>

#include "game/online/online_settings.h"

namespace engine {
class CredentialStore;
class Runtime;
}  // namespace engine

namespace game {

class BackendConnection;

// What the game needs for the whole process on top of the runtime: the backend connection
// (embedded or remote), the keyring for the remembered password and the three scenes. The
// desktop program and the end-to-end tests start the game through it.
class GameProcess {
  public:
    // Connects to the backend (starting the embedded one when no URL is set), delivers its
    // answers at each frame start and registers the scenes. Throws what BackendConnection
    // throws when the backend cannot be reached or started.
    GameProcess(engine::Runtime& runtime, OnlineSettings settings);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Loads the start-up scene, which opens the main menu.
    void start();

    BackendConnection& connection() { return *connection_; }

  private:
    engine::Runtime& runtime_;
    std::unique_ptr<engine::CredentialStore> credentials_;
    std::unique_ptr<BackendConnection> connection_;
};

}  // namespace game
