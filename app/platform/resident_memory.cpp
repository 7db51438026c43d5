/*
 * Multiplies the second statm field, a count of pages, by the page size: 1000 pages of 4096 bytes
 * give 4096000.
 */
#include "app/platform/resident_memory.h"

#include <unistd.h>

#include <fstream>

namespace app {

std::uint64_t residentMemoryBytes() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    const long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? resident * static_cast<std::uint64_t>(page) : 0;
}

}  // namespace app
