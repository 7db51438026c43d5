/*
 * Issues, checks, extends and deletes player sessions. The client holds the token, while the
 * sessions table and the in-memory cache are both keyed by session_key of it. A look-up tries the
 * token's cache shard first and then the table, and a live row found there fills the shard.
 * Extending updates the row first and drops the cached entry afterwards. Shard mutexes are held
 * for map work alone, not across a database statement.
 */
#include "server/core/sessions.h"

#include <functional>

#include "server/core/clock.h"
#include "server/core/random_ids.h"

namespace server {
namespace {

constexpr std::int64_t cache_lifetime_ms = 60'000;
// With 16 shards this caps the cache at 262,144 entries per process.
constexpr std::size_t cache_entries_per_shard = 16'384;
constexpr std::size_t time_digits = 12;

// A token that leads with the time it was opened, in fixed-width hexadecimal milliseconds.
std::string time_ordered_token(std::int64_t now) {
    // Digits are filled from the right, lowest four bits first, so 0x1A2 becomes "0000000001A2".
    // The zero padding makes text order equal time order, which keeps neighbouring sessions
    // adjacent in the index.
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string token(time_digits, '0');
    auto left = static_cast<std::uint64_t>(now);
    for (std::size_t i = time_digits; i-- > 0; left >>= 4)
        token[i] = digits[left & 0x0f];
    return token + '.' + new_session_token();
}

// What the store keeps of a token: its time part as it is and the digest of the whole token.
// Tokens without a time part (opened before tokens had one) are kept as their digest alone.
std::string session_key(const std::string& token) {
    // The size test must come first, as it keeps the index within the token. The digest covers the
    // time part too, so a token with an altered time gets a different key.
    if (token.size() <= time_digits || token[time_digits] != '.') return token_digest(token);
    return token.substr(0, time_digits + 1) + token_digest(token);
}

}  // namespace

Sessions::Sessions(Database& db, std::chrono::seconds lifetime)
    : db_(db), lifetime_(lifetime), time_ordered_(db.queues_writes()) {
    if (lifetime.count() <= 0) {
        throw std::invalid_argument("session lifetime must be positive, got " +
                                    std::to_string(lifetime.count()) + " s");
    }
}

Sessions::Issued Sessions::issue() const {
    const std::int64_t now = unix_millis();
    Issued issued;
    issued.token = time_ordered_ ? time_ordered_token(now) : new_session_token();
    issued.digest = session_key(issued.token);
    // Expiry is kept in milliseconds like unix_millis(): a lifetime of 3600 s adds 3,600,000.
    issued.expires_at =
        now + std::chrono::duration_cast<std::chrono::milliseconds>(lifetime_).count();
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
    const std::string digest = session_key(token);
    const std::int64_t now = unix_millis();
    Shard& shard = shard_for(digest);
    std::lock_guard lock(shard.mutex);
    auto found = shard.entries.find(digest);
    if (found == shard.entries.end()) return std::nullopt;
    const CachedSession& cached = found->second;
    // Both limits must hold. An entry checked at 1,000,000 serves until 1,059,999 and is dropped
    // at 1,060,000, or sooner if the session expires first.
    if (cached.expires_at > now && now - cached.checked_at < cache_lifetime_ms) {
        return cached.player_id;
    }
    shard.entries.erase(found);
    return std::nullopt;
}

std::optional<std::string> Sessions::player_for(const std::string& token) {
    if (auto cached = cached_player_for(token)) return cached;
    const std::string digest = session_key(token);
    // Taken before the read, so the entry's minute never starts later than the row was read.
    const std::int64_t now = unix_millis();
    Shard& shard = shard_for(digest);
    auto rows = db_.read_statement(
        "SELECT player_id, expires_at FROM sessions WHERE token_hash = $1", {digest});
    if (rows.empty() || rows[0].integer(1) <= now) return std::nullopt;
    std::string player_id = rows[0].text(0);
    {
        std::lock_guard lock(shard.mutex);
        // A full shard is emptied whole; the cost is one table read for each token seen again.
        if (shard.entries.size() >= cache_entries_per_shard) shard.entries.clear();
        shard.entries[digest] = CachedSession{player_id, rows[0].integer(1), now};
    }
    return player_id;
}

bool Sessions::extend(const std::string& token) {
    const std::string digest = session_key(token);
    const std::int64_t now = unix_millis();
    // The new expiry counts from now, not from the old expiry. The WHERE clause keeps an expired
    // session from being revived, in which case no row changes and the answer is false.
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
