/*
 * Limits requests per key with token buckets that are refilled only when asked for, from the time
 * passed since the last call. Keys are spread by hash over shards, each with its own mutex, so
 * that callers of different shards do not wait for each other.
 */
#include "server/core/rate_limiter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace server {
namespace {

constexpr std::size_t buckets_before_sweep = 50'000;

}  // namespace

RateLimiter::RateLimiter(RateLimit limit) : limit_(limit) {
    // A request costs a whole token, so a bucket holding less than 1 would refuse forever.
    if (limit.per_second < 0 || (limit.per_second > 0 && limit.burst < 1)) {
        throw std::invalid_argument(
            "a rate limit needs a rate of at least 0 and a burst of at "
            "least 1, got rate " +
            std::to_string(limit.per_second) + " and burst " + std::to_string(limit.burst));
    }
}

std::optional<int> RateLimiter::take(const std::string& key) {
    if (limit_.per_second <= 0) return std::nullopt;
    const auto now = std::chrono::steady_clock::now();
    Shard& shard = shards_[std::hash<std::string>{}(key) % shards_.size()];
    std::lock_guard lock(shard.mutex);
    // Counted per shard, and done before the entry is looked up, so the sweep cannot erase the
    // bucket in use.
    if (shard.buckets.size() >= buckets_before_sweep) forget_full_buckets(shard, now);
    auto [entry, inserted] = shard.buckets.try_emplace(key, Bucket{limit_.burst, now});
    Bucket& bucket = entry->second;
    if (!inserted) {
        const double elapsed = std::chrono::duration<double>(now - bucket.filled).count();
        bucket.tokens = std::min(limit_.burst, bucket.tokens + elapsed * limit_.per_second);
        bucket.filled = now;
    }
    if (bucket.tokens >= 1) {
        bucket.tokens -= 1;
        return std::nullopt;
    }
    // The time until one whole token is there, rounded up: with 0.25 tokens and 0.5 per second,
    // 0.75 / 0.5 = 1.5 gives 2 seconds.
    return std::max(1, static_cast<int>(std::ceil((1 - bucket.tokens) / limit_.per_second)));
}

void RateLimiter::forget_full_buckets(Shard& shard, std::chrono::steady_clock::time_point now) {
    // A bucket that has refilled is the same as no bucket.
    std::erase_if(shard.buckets, [&](const auto& entry) {
        const double elapsed = std::chrono::duration<double>(now - entry.second.filled).count();
        return entry.second.tokens + elapsed * limit_.per_second >= limit_.burst;
    });
}

}  // namespace server
