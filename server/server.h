#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "server/settings.h"

namespace spdlog {
class logger;
}

namespace server {

// The backend service as a library: construct it from settings, start() to open the database
// (running its migrations) and listen, stop() to shut down gracefully. The game embeds it on a
// loopback port; the prismfall-server executable wraps it.
class Server {
  public:
    // Without a logger the server logs nothing.
    explicit Server(Settings settings, std::shared_ptr<spdlog::logger> logger = nullptr);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Answers the bound port. Throws std::exception with the reason when the database cannot
    // be opened or the address cannot be bound.
    std::uint16_t start();
    // Stops accepting, finishes the requests in flight, closes the database. Idempotent.
    void stop();

    // "HOST:PORT" actually bound; empty before start().
    std::string address() const;
    // The port /metrics is served on; 0 without a metrics listener.
    std::uint16_t metrics_port() const;

  private:
    struct Parts;
    Settings settings_;
    std::shared_ptr<spdlog::logger> logger_;
    std::unique_ptr<Parts> parts_;
    std::string address_;
};

}  // namespace server
