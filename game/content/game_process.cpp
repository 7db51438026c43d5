/*
 * Holds the process-wide services around a runtime that the caller owns and must keep alive. The
 * constructor publishes the credential store, attaches the connection and registers the scenes;
 * start() needs those scenes, and the destructor undoes the first two steps.
 */
#include "game/content/game_process.h"

#include "engine/platform/credential_store.h"
#include "engine/scene/runtime.h"
#include "game/content/game_scenes.h"
#include "game/core/scene_system.h"
#include "game/online/backend_connection.h"
#include "game/online/online_services.h"

namespace game {

GameProcess::GameProcess(engine::Runtime& runtime, OnlineSettings settings)
    : runtime_(runtime),
      credentials_(std::make_unique<engine::CredentialStore>()),
      connection_(std::make_unique<BackendConnection>(std::move(settings))) {
    onlineServices().credentials = credentials_.get();
    connection_->attach(runtime_);
    registerGameScenes(runtime_);
}

GameProcess::~GameProcess() {
    connection_->detach();
    // Cleared before the members are destroyed, so the shared services never point at a freed
    // store.
    onlineServices().credentials = nullptr;
}

void GameProcess::start() {
    runtime_.loadScene(SceneSystem::startupIndex);
}

}  // namespace game
