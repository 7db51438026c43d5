#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// The 12-character text that packs a protocol item's image index (characters 1-3, leading
// zeros) and its nine stats (characters 4-12, one digit each) in the order MaxHealth,
// DamagePerBullet, Armor, DOTArmor, statusDuration, hazardDuration, speed, atkSpeed, statusRes.
namespace itemDataString {

inline constexpr size_t length = 12;
inline constexpr size_t statCount = 9;

struct contents {
    int32_t imageIndex = 0;
    std::array<int32_t, statCount> stats{};
};

// Throws std::invalid_argument when the image index is outside 0-999 or a stat outside 0-9:
// such values cannot be read back from the fixed-width text.
std::string encode(const contents& item);

// Reads the first 12 characters; later characters are ignored. Throws std::invalid_argument
// quoting the text when it is shorter than 12 characters or holds a non-digit there.
contents decode(std::string_view text);

}  // namespace itemDataString
}  // namespace game
