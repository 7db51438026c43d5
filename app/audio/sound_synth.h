#pragma once

#include <string_view>
#include <vector>

namespace app {

// Makes the game's short sound effects from nothing, so no sound files are needed. The same
// kind, length and name always give the same samples (noise is seeded by the name).
//
// Kinds: shot, hit, explosion, nova, powerup, lightning, burn, click, spin, pickup, heal,
// alarm. Throws std::invalid_argument naming an unknown kind or a length that is not positive.
std::vector<float> synthesiseEffect(std::string_view kind, float seconds, std::string_view name,
                                    int sampleRate);

}  // namespace app
