/*
 * Guards the three clock settings that callers may change: a rejected value throws before the
 * member is written, so the previous setting stays in force.
 */
#include "engine/platform/time.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace engine {

void Time::setTimeScale(float scale) {
    // NaN needs the isfinite test, because NaN < 0 is false and would slip through. Zero is
    // accepted here, unlike in the two setters below.
    if (!std::isfinite(scale) || scale < 0.0f) {
        throw std::invalid_argument(
            fmt::format("time scale {} is invalid: it must be a finite number >= 0", scale));
    }
    timeScale_ = scale;
}

void Time::setFixedDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        throw std::invalid_argument(fmt::format(
            "physics time step {} is invalid: it must be a finite number > 0", seconds));
    }
    fixedDeltaTime_ = seconds;
}

void Time::setMaximumDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        throw std::invalid_argument(fmt::format(
            "maximum frame time {} is invalid: it must be a finite number > 0", seconds));
    }
    maximumDeltaTime_ = seconds;
}

}  // namespace engine
