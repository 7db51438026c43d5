/*
 * Converts a protocol item's image index and stats to a fixed-width digit string and back. Both
 * directions check their input and throw instead of clamping, so whatever encode accepts, decode
 * returns unchanged.
 */
#include "game/online/item_data_string.h"

#include <stdexcept>

namespace game::itemDataString {
namespace {

// Used in encode's error messages; the order must match that of contents::stats.
constexpr std::array<std::string_view, statCount> statNames = {
    "MaxHealth",      "DamagePerBullet", "Armor",    "DOTArmor", "statusDuration",
    "hazardDuration", "speed",           "atkSpeed", "statusRes"};

// Reads one character as a number; the error message counts positions from 1. The caller makes
// sure that the index lies inside the text.
int32_t digit(std::string_view text, size_t at) {
    const char c = text[at];
    if (c < '0' || c > '9')
        throw std::invalid_argument("item data \"" + std::string(text) + "\" has '" +
                                    std::string(1, c) + "' at character " + std::to_string(at + 1) +
                                    " where a digit belongs");
    return c - '0';
}

}  // namespace

std::string encode(const contents& item) {
    if (item.imageIndex < 0 || item.imageIndex > 999)
        throw std::invalid_argument("item image index " + std::to_string(item.imageIndex) +
                                    " does not fit the item data's three digits (0-999)");
    std::string text = std::to_string(item.imageIndex);
    // The range check above leaves one to three digits, so the count cannot go below zero. Image 7
    // with stats 1 to 9 gives "007123456789".
    text.insert(0, 3 - text.size(), '0');
    for (size_t i = 0; i < statCount; ++i) {
        const int32_t stat = item.stats[i];
        if (stat < 0 || stat > 9)
            throw std::invalid_argument("item stat " + std::string(statNames[i]) + " " +
                                        std::to_string(stat) +
                                        " does not fit the item data's one digit (0-9)");
        text += static_cast<char>('0' + stat);
    }
    return text;
}

contents decode(std::string_view text) {
    if (text.size() < length)
        throw std::invalid_argument("item data \"" + std::string(text) + "\" has " +
                                    std::to_string(text.size()) + " characters; 12 are needed");
    contents item;
    // "042" gives 0 * 100 + 4 * 10 + 2 = 42.
    item.imageIndex = digit(text, 0) * 100 + digit(text, 1) * 10 + digit(text, 2);
    for (size_t i = 0; i < statCount; ++i)
        item.stats[i] = digit(text, 3 + i);
    return item;
}

}  // namespace game::itemDataString
