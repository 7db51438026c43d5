/*
 * Range checks for the build settings. Each field goes through one shared check that throws
 * std::invalid_argument with the field's name, its value and the rule it broke. The checks run in
 * order and the first failure ends them, so a second bad value is reported only once the first is
 * corrected.
 */
#include "engine/navigation/nav_build_settings.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

void require(bool valid, const char* field, float value, const char* rule) {
    if (!valid) {
        throw std::invalid_argument("navigation build setting " + std::string(field) + " = " +
                                    std::to_string(value) + " is invalid: it " + rule);
    }
}

void requirePositive(const char* field, float value) {
    // NaN already fails the comparison; the finite test is there to refuse infinity.
    require(std::isfinite(value) && value > 0.0f, field, value, "must be a number above 0");
}

void requireNonNegative(const char* field, float value) {
    require(std::isfinite(value) && value >= 0.0f, field, value, "must be a number of 0 or more");
}

}  // namespace

void NavBuildSettings::validate() const {
    requirePositive("cellSize", cellSize);
    requirePositive("cellHeight", cellHeight);
    requireNonNegative("agentRadius", agentRadius);
    requirePositive("agentHeight", agentHeight);
    requireNonNegative("agentMaxClimb", agentMaxClimb);
    require(std::isfinite(agentMaxSlope) && agentMaxSlope >= 0.0f && agentMaxSlope < 90.0f,
            "agentMaxSlope", agentMaxSlope, "must be at least 0 and below 90 degrees");
    requireNonNegative("minRegionArea", minRegionArea);
}

}  // namespace engine
