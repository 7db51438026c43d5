#pragma once
// The four display preferences (integers, 1 meaning on) and what they set: start-up writes the
// missing ones, the settings switches write them, the level and the run start apply them.

#include <cstdint>
#include <string_view>

#include "engine/platform/prefs.h"

namespace game::displayPrefs {

inline constexpr std::string_view highFps = "HighFPS";
inline constexpr std::string_view lowRes = "LowRes";
inline constexpr std::string_view bloom = "Bloom";
inline constexpr std::string_view shadows = "Shadows";

inline bool isOn(const engine::Prefs& prefs, std::string_view key) {
    return prefs.getInt(key) == 1;
}
// 60 frames per second with "HighFPS" on, else 30.
inline int32_t targetFrameRate(const engine::Prefs& prefs) {
    return isOn(prefs, highFps) ? 60 : 30;
}
// Quality level 0 (the 3D view at half resolution) with "LowRes" on, else 1.
inline int32_t qualityLevel(const engine::Prefs& prefs) {
    return isOn(prefs, lowRes) ? 0 : 1;
}

}  // namespace game::displayPrefs
