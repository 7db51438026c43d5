#pragma once

#include <sys/resource.h>

namespace bench {

// CPU seconds the process has used so far, all its threads (the renderer's included), user and
// system time: a figure that moves less with the machine's load than wall-clock time.
inline double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace bench
