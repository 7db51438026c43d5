/*
 * Runs the backend server inside the process with settings built here: a loopback address, an
 * SQLite file and few threads. The constructor makes the database's folder, builds the server and
 * starts it, and only then knows the port and so the URL. The destructor stops the server before
 * the object is freed.
 */
#include "game/online/embedded_server.h"

#include <spdlog/spdlog.h>

#include <stdexcept>
#include <system_error>

#include "server/server.h"

namespace game {

namespace {

// The service's own log lines join the game's log, warnings and errors only: one player's
// requests are not worth a line each.
std::shared_ptr<spdlog::logger> quietLogger() {
    // Sharing the default logger's sinks, not the logger itself, gives this one its own level;
    // sinks added to the default logger afterwards are not picked up.
    const auto& sinks = spdlog::default_logger()->sinks();
    auto logger = std::make_shared<spdlog::logger>("backend", sinks.begin(), sinks.end());
    logger->set_level(spdlog::level::warn);
    return logger;
}

}  // namespace

// Defined here so that the header needs no server headers.
struct EmbeddedServer::Service {
    server::Server server;
    explicit Service(server::Settings settings) : server(std::move(settings), quietLogger()) {}
};

std::filesystem::path EmbeddedServer::databaseIn(const std::filesystem::path& dataFolder) {
    return dataFolder / "backend.sqlite3";
}

EmbeddedServer::EmbeddedServer(const std::filesystem::path& databaseFile,
                               const std::string& titleId, Pace pace) {
    std::error_code error;
    std::filesystem::create_directories(databaseFile.parent_path(), error);
    if (error)
        throw std::runtime_error("cannot create the folder of the embedded backend's database " +
                                 databaseFile.string() + ": " + error.message());

    server::Settings settings;
    // Port 0 lets the system choose a free port; start returns the one it got.
    settings.listen = "127.0.0.1:0";
    settings.database = "sqlite:" + databaseFile.string();
    settings.title_id = titleId;
    // One player's traffic: a single I/O thread, two for password hashing.
    settings.io_threads = 1;
    settings.worker_threads = 2;
    if (pace == Pace::unlimited) {
        settings.player_limit = {1e9, 1e9};
        settings.earning.enabled = false;
    }
    service_ = std::make_unique<Service>(std::move(settings));
    try {
        const std::uint16_t port = service_->server.start();
        url_ = "http://127.0.0.1:" + std::to_string(port);
    } catch (const std::exception& e) {
        // A throw here skips the destructor, so stop is not called; service_ is freed as a member.
        throw std::runtime_error("cannot start the embedded game backend with the database " +
                                 databaseFile.string() + ": " + e.what());
    }
}

EmbeddedServer::~EmbeddedServer() {
    service_->server.stop();
}

}  // namespace game
