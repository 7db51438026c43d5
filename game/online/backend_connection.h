#pragma once

#include <memory>
#include <string>

#include "engine/scene/event.h"
#include "game/online/facebook_login.h"
#include "game/online/http_transport.h"
#include "game/online/online_settings.h"

namespace engine {
class Runtime;
}

namespace game {

class EmbeddedServer;
class GameBackend;

// The game's connection to its backend for the whole process: the transport, the backend
// client, the Facebook login, the device id and, when no backend URL is set, the embedded
// backend. While it lives it is what `onlineServices()` hands the game's online records.
// Answers are delivered on the main loop at each frame start of the runtime it is attached to.
class BackendConnection {
  public:
    // Starts the embedded backend when no URL is set and reads (or makes) the device id.
    // Throws std::runtime_error naming what failed (the data folder, the database) when it
    // cannot, and std::logic_error when another connection is live.
    explicit BackendConnection(OnlineSettings settings);
    // Withdraws from `onlineServices()`, stops the transport (undelivered answers are
    // dropped), then the embedded backend.
    ~BackendConnection();
    BackendConnection(const BackendConnection&) = delete;
    BackendConnection& operator=(const BackendConnection&) = delete;

    GameBackend& backend() { return *backend_; }
    FacebookLogin& facebook() { return *facebook_; }
    HttpTransport& transport() { return *transport_; }
    const OnlineSettings& settings() const { return settings_; }
    const std::string& deviceId() const { return deviceId_; }

    // True when the backend runs inside this process.
    bool embedded() const { return embeddedServer_ != nullptr; }
    // The backend's root URL, embedded or remote.
    const std::string& backendUrl() const { return backendUrl_; }

    // Delivers the answers at each frame start of `runtime`, which must outlive this object or
    // be detached first. Attaching again moves to the new runtime.
    void attach(engine::Runtime& runtime);
    void detach();
    // What a frame start does: delivers the answers that arrived, moves the Facebook login on.
    void frameStart();
    // In step, each frame start waits for the answers of every call made so far and delivers
    // them in the order of the calls: a run at a fixed frame time then sees each answer in the
    // frame after its call, the same in every run, at the cost of waiting for the backend.
    void deliverInStep(bool inStep) { inStep_ = inStep; }
    bool deliversInStep() const { return inStep_; }

  private:
    OnlineSettings settings_;
    std::unique_ptr<EmbeddedServer> embeddedServer_;
    std::string backendUrl_;
    std::string deviceId_;
    std::unique_ptr<HttpTransport> transport_;
    std::unique_ptr<GameBackend> backend_;
    std::unique_ptr<FacebookLogin> facebook_;
    engine::Runtime* runtime_ = nullptr;
    engine::ListenerHandle frameListener_;
    bool inStep_ = false;
};

}  // namespace game
