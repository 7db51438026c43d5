#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/store/database.h"

namespace server {

// Session tokens: 256 random bits handed to the client once; the database keeps only their
// digest, the player and the expiry. Where one writer commits sessions in groups (SQLite), a
// token also leads with the time it was opened, kept as it is before the digest: the keys of
// sessions opened together then sit side by side, and a group commit of many sign-ins writes a
// few pages of the key index instead of a page each. Where many connections insert at once
// (PostgreSQL), keys that follow each other would all contend for the index's last page, so
// there they stay spread.
class Sessions {
  public:
    Sessions(Database& db, std::chrono::seconds lifetime);

    // A session about to be stored: the token for the client, its key and expiry for the
    // database.
    struct Issued {
        std::string token;
        std::string digest;
        std::int64_t expires_at = 0;
    };
    // A new token with a full lifetime from now, not stored yet.
    Issued issue() const;
    // Opens a session for the player inside the caller's transaction; answers the token.
    std::string open(Transaction& tx, const std::string& player_id);
    // The player a token belongs to, when it is known and not expired.
    std::optional<std::string> player_for(const std::string& token);
    // As player_for, from the tokens checked recently alone: costs no database look-up.
    std::optional<std::string> cached_player_for(const std::string& token);
    // Gives a session that has not expired a full lifetime again from now; answers whether it did.
    bool extend(const std::string& token);
    std::chrono::seconds lifetime() const { return lifetime_; }
    // Deletes expired sessions; answers how many.
    std::int64_t purge_expired();

  private:
    // Recently checked tokens, so a player's refresh traffic costs no lookup. A session changes
    // only by being extended, which drops this process's entry; an entry lives at most a minute,
    // so a session deleted by hand stops working within a minute on every server process.
    struct CachedSession {
        std::string player_id;
        std::int64_t expires_at = 0;
        std::int64_t checked_at = 0;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, CachedSession> entries;
    };
    Shard& shard_for(const std::string& digest);

    Database& db_;
    std::chrono::seconds lifetime_;
    bool time_ordered_;
    std::array<Shard, 16> shards_;
};

}  // namespace server
