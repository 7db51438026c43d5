#pragma once
// Logging helpers over spdlog: engine::log::debug / info / warning / error with fmt syntax.
// Never pass secrets (passwords, tokens) to these.

#include <fmt/core.h>

#include <string_view>
#include <utility>

namespace engine::log {

enum class Level { Debug, Info, Warning, Error };

void write(Level level, std::string_view message);
// Messages below `level` are dropped (the default is Info; PRISMFALL_LOG=debug lowers it).
void setLevel(Level level);
// Whether a message of `level` would be written (to skip building costly debug details).
bool enabled(Level level);

template <typename... Args>
void debug(fmt::format_string<Args...> format, Args&&... args) {
    write(Level::Debug, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void info(fmt::format_string<Args...> format, Args&&... args) {
    write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void warning(fmt::format_string<Args...> format, Args&&... args) {
    write(Level::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void error(fmt::format_string<Args...> format, Args&&... args) {
    write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace engine::log
