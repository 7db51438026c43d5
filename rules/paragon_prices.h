#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace rules {

// One paragon upgrade: the profile statistic that holds its level and the server function
// (whose level key is the statistic's name) that buys the next level with money.
struct ParagonUpgrade {
    std::string_view statistic;
    std::string_view function;
};

// Health, damage, armor, burn resistance: the paragon screen's index order.
inline constexpr std::array<ParagonUpgrade, 4> paragonUpgrades = {{
    {"MaxHealth", "BuyHealth"},
    {"DamagePerBullet", "BuyDamagePerBullet"},
    {"Armor", "BuyArmor"},
    {"DOTArmor", "BuyDOTArmor"},
}};

// Money for the level after `level`, the same for all four: 5 x R((n + 10) ^ 1.1).
// 0 -> 65, 1 -> 70, 2 -> 75, 5 -> 100, 10 -> 135, 20 -> 210, 50 -> 450.
std::int32_t paragonPrice(std::int32_t level);

}  // namespace rules
