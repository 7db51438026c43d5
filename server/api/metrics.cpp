/*
 * Counts answered requests and their latencies per route and prints the totals as Prometheus text.
 * Recording threads and the thread that renders share nothing but atomics, so a figure is read
 * while others may still be growing. A route is known by its index, which picks both its label and
 * its counters; the two lists are filled together in the constructor and keep their size
 * afterwards. Database figures are handed to render() by its caller, while the open connections
 * come from the object's own gauge.
 */
#include "server/api/metrics.h"

#include <cstdio>

namespace server {
namespace {

// Nine significant digits print the bucket bounds in short form, 0.0005 as "0.0005" and 10 as
// "10", and the longest result still fits the 32 characters.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

}  // namespace

Metrics::Metrics(std::vector<std::string> route_labels) : labels_(std::move(route_labels)) {
    // This label must stay last, because unmatched_route() takes the last index.
    labels_.push_back("unmatched");
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        // The counters sit behind pointers because atomics can be neither copied nor moved, which
        // a growing vector would need.
        routes_.push_back(std::make_unique<RouteCounters>());
    }
}

void Metrics::record(std::size_t route, int status, std::chrono::steady_clock::duration duration) {
    if (route >= routes_.size()) route = unmatched_route();
    RouteCounters& counters = *routes_[route];
    // A status outside this range has no slot, yet the request still enters the histogram and the
    // count below.
    if (status >= 100 && status <= 599) {
        counters.by_status[static_cast<std::size_t>(status - 100)].fetch_add(
            1, std::memory_order_relaxed);
    }
    const double seconds = std::chrono::duration<double>(duration).count();
    std::size_t bucket = 0;
    // Bounds are inclusive: exactly 1 ms stops at index 1 (0.001), 3 ms at index 3 (0.005), and
    // anything above 10 s runs to the extra last bucket.
    while (bucket < bucket_bounds.size() && seconds > bucket_bounds[bucket])
        ++bucket;
    counters.buckets[bucket].fetch_add(1, std::memory_order_relaxed);
    counters.nanoseconds.fetch_add(
        static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count()),
        std::memory_order_relaxed);
    counters.count.fetch_add(1, std::memory_order_relaxed);
}

std::string Metrics::render(const DatabaseStatistics& database) const {
    std::string out;
    out += "# HELP prismfall_http_requests_total Requests answered, by route and status.\n";
    out += "# TYPE prismfall_http_requests_total counter\n";
    for (std::size_t r = 0; r < routes_.size(); ++r) {
        for (std::size_t s = 0; s < routes_[r]->by_status.size(); ++s) {
            const auto count = routes_[r]->by_status[s].load(std::memory_order_relaxed);
            // With 500 status slots per route, the unused ones are left out.
            if (count == 0) continue;
            out += "prismfall_http_requests_total{route=\"" + labels_[r] + "\",status=\"" +
                   std::to_string(s + 100) + "\"} " + std::to_string(count) + "\n";
        }
    }
    out += "# HELP prismfall_http_request_duration_seconds Time from request read to answer.\n";
    out += "# TYPE prismfall_http_request_duration_seconds histogram\n";
    for (std::size_t r = 0; r < routes_.size(); ++r) {
        const RouteCounters& counters = *routes_[r];
        const auto count = counters.count.load(std::memory_order_relaxed);
        if (count == 0) continue;
        const std::string label = "route=\"" + labels_[r] + "\"";
        // Each slot holds its own range alone, but the format wants running totals: slots 2, 3, 0
        // are printed as 2, 5, 5.
        std::uint64_t cumulative = 0;
        for (std::size_t b = 0; b < counters.buckets.size(); ++b) {
            cumulative += counters.buckets[b].load(std::memory_order_relaxed);
            const std::string bound = b < bucket_bounds.size() ? number(bucket_bounds[b]) : "+Inf";
            out += "prismfall_http_request_duration_seconds_bucket{" + label + ",le=\"" + bound +
                   "\"} " + std::to_string(cumulative) + "\n";
        }
        out += "prismfall_http_request_duration_seconds_sum{" + label + "} " +
               number(static_cast<double>(counters.nanoseconds.load()) / 1e9) + "\n";
        out += "prismfall_http_request_duration_seconds_count{" + label + "} " +
               std::to_string(count) + "\n";
    }
    out += "# HELP prismfall_db_seconds_total Time spent in database statements.\n";
    out += "# TYPE prismfall_db_seconds_total counter\n";
    out += "prismfall_db_seconds_total " + number(static_cast<double>(database.nanoseconds) / 1e9) +
           "\n";
    out += "# HELP prismfall_db_statements_total Database statements run.\n";
    out += "# TYPE prismfall_db_statements_total counter\n";
    out += "prismfall_db_statements_total " + std::to_string(database.statements) + "\n";
    out += "# HELP prismfall_http_open_connections Client connections now open.\n";
    out += "# TYPE prismfall_http_open_connections gauge\n";
    out += "prismfall_http_open_connections " + std::to_string(open_connections()) + "\n";
    return out;
}

}  // namespace server
