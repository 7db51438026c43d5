#pragma once
// The user's data folder for this game: $XDG_DATA_HOME/prismfall when XDG_DATA_HOME is an
// absolute path, otherwise ~/.local/share/prismfall.

#include <filesystem>

namespace engine {

// Throws std::runtime_error when neither XDG_DATA_HOME nor HOME gives a usable path.
std::filesystem::path dataFolder();
// dataFolder(), created if missing. Throws std::filesystem::filesystem_error when it cannot be.
std::filesystem::path ensureDataFolder();

}  // namespace engine
