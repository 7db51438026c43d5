#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace bench {

// Percentile (0-100) of sorted durations, in milliseconds.
double percentile_ms(const std::vector<std::chrono::nanoseconds>& sorted, double percent);

// --name value pairs from the command line; throws std::invalid_argument for a missing one.
std::string argument(int argc, char** argv, const std::string& name,
                     const std::string& fallback = "");

}  // namespace bench
