#pragma once

#include <array>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace server {

// A token bucket: `per_second` requests on average, up to `burst` at once. A rate of 0 turns
// the limit off.
struct RateLimit {
    double per_second = 0;
    double burst = 0;
};

// One bucket per key (a client address or a session). Kept per process: with several server
// processes behind a balancer each enforces its own share.
class RateLimiter {
  public:
    explicit RateLimiter(RateLimit limit);

    // Takes one request from the key's bucket; answers the whole seconds to wait when it is
    // empty, nothing when the request may go ahead.
    std::optional<int> take(const std::string& key);

  private:
    struct Bucket {
        double tokens = 0;
        std::chrono::steady_clock::time_point filled;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
    };
    void forget_full_buckets(Shard& shard, std::chrono::steady_clock::time_point now);

    RateLimit limit_;
    std::array<Shard, 16> shards_;
};

}  // namespace server
