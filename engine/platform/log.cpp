/*
 * Passes the engine's log calls on to spdlog's default logger. Every public function first makes
 * sure that the level from the environment has been applied, so no separate setup call is needed.
 */
#include "engine/platform/log.h"

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <string>

namespace engine::log {

namespace {

spdlog::level::level_enum toSpdlog(Level level) {
    switch (level) {
        case Level::Debug:
            return spdlog::level::debug;
        case Level::Info:
            return spdlog::level::info;
        case Level::Warning:
            return spdlog::level::warn;
        case Level::Error:
            return spdlog::level::err;
    }
    // Reached only by a value outside the enum, which is then logged as an error.
    return spdlog::level::err;
}

// The level comes from PRISMFALL_LOG (debug, info, warning, error) once, at first use.
bool configureFromEnvironment() {
    const char* wanted = std::getenv("PRISMFALL_LOG");
    const std::string value = wanted ? wanted : "";
    if (value == "debug") {
        spdlog::set_level(spdlog::level::debug);
    } else if (value == "warning") {
        spdlog::set_level(spdlog::level::warn);
    } else if (value == "error") {
        spdlog::set_level(spdlog::level::err);
    } else {
        // The level is set before the warning below, so the message about an unknown value gets
        // through.
        spdlog::set_level(spdlog::level::info);
        if (!value.empty() && value != "info") {
            spdlog::warn("PRISMFALL_LOG='{}' is not one of debug, info, warning, error", value);
        }
    }
    return true;
}

void ensureConfigured() {
    // A static local is initialized once, even when several threads arrive together.
    [[maybe_unused]] static const bool configured = configureFromEnvironment();
}

}  // namespace

void write(Level level, std::string_view message) {
    ensureConfigured();
    // The message goes in as an argument, so braces in it are not read as format fields.
    spdlog::log(toSpdlog(level), "{}", message);
}

void setLevel(Level level) {
    // Applying the environment first keeps a later first use from overriding this level.
    ensureConfigured();
    spdlog::set_level(toSpdlog(level));
}

bool enabled(Level level) {
    ensureConfigured();
    return spdlog::should_log(toSpdlog(level));
}

}  // namespace engine::log
