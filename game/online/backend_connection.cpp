/*
 * Builds the online side of the game and owns it: the optional embedded server, the transport, the
 * backend client and the Facebook login. It publishes plain pointers to the last two in
 * onlineServices(), which are valid only while this object lives. Once attached to a runtime, each
 * frame start pumps the transport and then updates the Facebook login.
 */
#include "game/online/backend_connection.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

#include "engine/platform/data_folder.h"
#include "engine/scene/runtime.h"
#include "game/online/device_id.h"
#include "game/online/embedded_server.h"
#include "game/online/game_backend.h"
#include "game/online/online_services.h"

namespace game {

BackendConnection::BackendConnection(OnlineSettings settings) : settings_(std::move(settings)) {
    // This runs before anything is published, so a refused second connection leaves the first
    // one's services untouched.
    if (onlineServices().backend != nullptr)
        throw std::logic_error("the game is already connected to a backend in this process");
    // The folder must be settled first: both the device id and the embedded database are kept in
    // it.
    if (settings_.dataFolder.empty()) settings_.dataFolder = engine::dataFolder();
    deviceId_ = DeviceId::loadOrCreate(settings_.dataFolder);
    if (settings_.backendUrl.empty()) {
        const auto database = EmbeddedServer::databaseIn(settings_.dataFolder);
        const auto pace = settings_.embeddedForBot ? EmbeddedServer::Pace::unlimited
                                                   : EmbeddedServer::Pace::player;
        embeddedServer_ = std::make_unique<EmbeddedServer>(database, settings_.titleId, pace);
        backendUrl_ = embeddedServer_->url();
        spdlog::info("game backend: embedded at {} with {}", backendUrl_, database.string());
    } else {
        backendUrl_ = settings_.backendUrl;
        spdlog::info("game backend: {}", backendUrl_);
    }
    transport_ = std::make_unique<HttpTransport>(settings_.http);
    backend_ = std::make_unique<GameBackend>(*transport_, backendUrl_);
    backend_->setTitleId(settings_.titleId);
    facebook_ = std::make_unique<FacebookLogin>(*transport_, settings_.facebook);

    OnlineServices& services = onlineServices();
    services.backend = backend_.get();
    services.facebook = facebook_.get();
    services.deviceId = deviceId_;
    services.titleId = settings_.titleId;
}

BackendConnection::~BackendConnection() {
    // The listener and the published pointers go first, so neither leads to a destroyed object.
    // Then the parts go in reverse order of creation, since the clients were built on the
    // transport.
    detach();
    OnlineServices& services = onlineServices();
    services.backend = nullptr;
    services.facebook = nullptr;
    services.deviceId.clear();
    facebook_.reset();
    backend_.reset();
    transport_.reset();
    embeddedServer_.reset();
}

void BackendConnection::attach(engine::Runtime& runtime) {
    // Attaching again replaces the old listener, so a frame is not pumped twice.
    detach();
    runtime_ = &runtime;
    frameListener_ = runtime.frameStarted().add([this] { frameStart(); });
}

void BackendConnection::detach() {
    // The listener is removed through the runtime, which must therefore still exist when this
    // runs, also from the destructor.
    if (runtime_ != nullptr) runtime_->frameStarted().remove(frameListener_);
    runtime_ = nullptr;
    frameListener_ = {};
}

void BackendConnection::frameStart() {
    if (inStep_) {
        // The transport gives every request an answer or a failure within its own time-outs.
        const auto limit =
            settings_.http.connectTimeout + settings_.http.requestTimeout + std::chrono::seconds(1);
        transport_->pumpInStep(limit);
    } else {
        transport_->pump();
    }
    facebook_->update();
}

}  // namespace game
