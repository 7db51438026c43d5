#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace server {

// The packed form of a protocol item: the image index with at least three digits (leading
// zeros), then nine stats in plain decimal, in this order: MaxHealth, DamagePerBullet, Armor,
// DOTArmor, statusDuration, hazardDuration, speed, atkSpeed, statusRes. Within the format's
// limits (image 0-999, stats 0-9) it is exactly 12 characters long.
struct ItemDataFields {
    std::int32_t image_index = 0;
    std::array<std::int32_t, 9> stats{};
    bool operator==(const ItemDataFields&) const = default;
};

std::string build_item_data(const ItemDataFields& fields);

// Reads characters 1-3 as the image index and each of 4-12 as one stat digit; characters past
// the twelfth are not read. Throws std::invalid_argument naming the fault for a shorter text or
// a non-digit.
ItemDataFields read_item_data(std::string_view text);

}  // namespace server
