#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/store/database.h"

namespace server {

// Request counters and latency histograms per route, kept in atomics so recording costs no
// lock; rendered in the Prometheus text format.
class Metrics {
  public:
    // One slot per route label, in order; one more for requests that matched no route.
    explicit Metrics(std::vector<std::string> route_labels);

    std::size_t unmatched_route() const { return labels_.size() - 1; }
    void record(std::size_t route, int status, std::chrono::steady_clock::duration duration);
    void connection_opened() { open_connections_.fetch_add(1, std::memory_order_relaxed); }
    void connection_closed() { open_connections_.fetch_sub(1, std::memory_order_relaxed); }
    std::int64_t open_connections() const { return open_connections_.load(); }

    std::string render(const DatabaseStatistics& database) const;

    // Upper bounds of the latency buckets, in seconds.
    static constexpr std::array<double, 14> bucket_bounds = {
        0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5, 5, 10};

  private:
    struct RouteCounters {
        std::array<std::atomic<std::uint64_t>, 500> by_status{};  // status 100..599
        std::array<std::atomic<std::uint64_t>, bucket_bounds.size() + 1> buckets{};
        std::atomic<std::uint64_t> nanoseconds{0};
        std::atomic<std::uint64_t> count{0};
    };

    std::vector<std::string> labels_;
    std::vector<std::unique_ptr<RouteCounters>> routes_;
    std::atomic<std::int64_t> open_connections_{0};
};

}  // namespace server
