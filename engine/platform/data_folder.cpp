/*
 * Works out the per-user data path from the environment on each call and, on request, creates it.
 */
#include "engine/platform/data_folder.h"

#include <cstdlib>
#include <stdexcept>

namespace engine {

std::filesystem::path dataFolder() {
    // The XDG rules say relative values are to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME");
        xdg && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "prismfall";
    }
    // An empty HOME counts as unset; otherwise the result would be a relative path.
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "prismfall";
    }
    throw std::runtime_error(
        "cannot find the user's data folder: neither XDG_DATA_HOME nor HOME is set");
}

std::filesystem::path ensureDataFolder() {
    std::filesystem::path folder = dataFolder();
    // Creates missing parents too, and an existing folder is not an error.
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace engine
