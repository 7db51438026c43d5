/*
 * Picks a percentile from sorted durations and looks up named command-line values for the load
 * tools.
 */
#include "bench_support.h"

#include <stdexcept>

namespace bench {

double percentile_ms(const std::vector<std::chrono::nanoseconds>& sorted, double percent) {
    if (sorted.empty()) return 0;
    // Truncates to the lower rank: 99 percent of 10 entries gives 8.91, so index 8.
    auto index = static_cast<std::size_t>(percent / 100.0 * static_cast<double>(sorted.size() - 1));
    return static_cast<double>(sorted[index].count()) / 1e6;
}

std::string argument(int argc, char** argv, const std::string& name, const std::string& fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] == "--" + name) return argv[i + 1];
    }
    if (fallback.empty()) throw std::invalid_argument("missing --" + name);
    return fallback;
}

}  // namespace bench
