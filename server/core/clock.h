#pragma once

#include <chrono>
#include <cstdint>

namespace server {

// Wall-clock time as stored in the database: milliseconds since 1970.
inline std::int64_t unix_millis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace server
