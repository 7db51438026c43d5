#include "server/core/sessions.h"

#include <functional>

#include "server/core/clock.h"
#include "server/core/random_ids.h"

namespace server {
namespace {

constexpr std::int64_t cache_lifetime_ms = 60'000;
constexpr std::size_t cache_entries_per_shard = 16'384;

}  // namespace

Sessions::Sessions(Database& db, std::chrono::seconds lifetime) : db_(db), lifetime_(lifetime) {
    if (lifetime.count() <= 0) {
        throw std::invalid_argument("session lifetime must be positive, got " +
                                    std::to_string(lifetime.count()) + " s");
    }
}

Sessions::Issued Sessions::issue() const {
    Issued issued;
    issued.token = new_session_token();
    issued.digest = token_digest(issued.token);
    issued.expires_at =
        unix_millis() + std::chrono::duration_cast<std::chrono::milliseconds>(lifetime_).count();
    return issued;
}

std::string Sessions::open(Transaction& tx, const std::string& player_id) {
    Issued issued = issue();
    tx.execute("INSERT INTO sessions (token_hash, player_id, expires_at) VALUES ($1, $2, $3)",
               {issued.digest, player_id, issued.expires_at});
    return std::move(issued.token);
}

Sessions::Shard& Sessions::shard_for(const std::string& digest) {
    return shards_[std::hash<std::string>{}(digest) % shards_.size()];
}

std::optional<std::string> Sessions::cached_player_for(const std::string& token) {
    const std::string digest = token_digest(token);
    const std::int64_t now = unix_millis();
    Shard& shard = shard_for(digest);
    std::lock_guard lock(shard.mutex);
    auto found = shard.entries.find(digest);
    if (found == shard.entries.end()) return std::nullopt;
    const CachedSession& cached = found->second;
    if (cached.expires_at > now && now - cached.checked_at < cache_lifetime_ms) {
        return cached.player_id;
    }
    shard.entries.erase(found);
    return std::nullopt;
}

std::optional<std::string> Sessions::player_for(const std::string& token) {
    if (auto cached = cached_player_for(token)) return cached;
    const std::string digest = token_digest(token);
    const std::int64_t now = unix_millis();
    Shard& shard = shard_for(digest);
    auto rows = with_read(db_, [&](Transaction& tx) {
        return tx.query("SELECT player_id, expires_at FROM sessions WHERE token_hash = $1",
                        {digest});
    });
    if (rows.empty() || rows[0].integer(1) <= now) return std::nullopt;
    std::string player_id = rows[0].text(0);
    {
        std::lock_guard lock(shard.mutex);
        if (shard.entries.size() >= cache_entries_per_shard) shard.entries.clear();
        shard.entries[digest] = CachedSession{player_id, rows[0].integer(1), now};
    }
    return player_id;
}

bool Sessions::extend(const std::string& token) {
    const std::string digest = token_digest(token);
    const std::int64_t now = unix_millis();
    const std::int64_t expires_at =
        now + std::chrono::duration_cast<std::chrono::milliseconds>(lifetime_).count();
    const auto changed = with_write(db_, [&](Transaction& tx) {
        return tx.execute(
            "UPDATE sessions SET expires_at = $2 WHERE token_hash = $1 AND expires_at > $3",
            {digest, expires_at, now});
    });
    // Other processes keep their cached entry until its old expiry, then read the new one.
    Shard& shard = shard_for(digest);
    std::lock_guard lock(shard.mutex);
    shard.entries.erase(digest);
    return changed > 0;
}

std::int64_t Sessions::purge_expired() {
    return with_write(db_, [&](Transaction& tx) {
        return tx.execute("DELETE FROM sessions WHERE expires_at <= $1", {unix_millis()});
    });
}

}  // namespace server
