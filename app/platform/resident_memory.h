#pragma once

#include <cstdint>

namespace app {

// The process's resident memory in bytes (from /proc/self/statm); 0 where it cannot be read.
std::uint64_t residentMemoryBytes();

}  // namespace app
