#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace game {

// The game backend service run inside the game's own process: listening on 127.0.0.1 on a
// port the system picks, with its SQLite database in the user's data folder. The game talks
// to it over HTTP exactly as to a remote backend.
class EmbeddedServer {
  public:
    // `player`: the limits a player's game is held to. `unlimited`: no per-player request rate
    // and no earning pace, for a bot that plays many times faster than real time on a
    // database of its own.
    enum class Pace { player, unlimited };

    // Starts serving the title `titleId`; throws std::runtime_error naming the database when the
    // service cannot start.
    EmbeddedServer(const std::filesystem::path& databaseFile, const std::string& titleId,
                   Pace pace = Pace::player);
    // Stops serving: finishes the requests in flight and closes the database.
    ~EmbeddedServer();
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    // "http://127.0.0.1:<port>".
    const std::string& url() const { return url_; }

    // "backend.sqlite3" in the data folder.
    static std::filesystem::path databaseIn(const std::filesystem::path& dataFolder);

  private:
    struct Service;
    std::unique_ptr<Service> service_;
    std::string url_;
};

}  // namespace game
