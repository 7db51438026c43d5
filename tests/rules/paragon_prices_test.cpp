/*
 * Pins the paragon price curve at chosen levels, its behaviour at the ends of the int32_t range,
 * and the order of the upgrade table.
 */
#include "rules/paragon_prices.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace rules {
namespace {

TEST(ParagonPrice, FollowsTheCurveOfTheNextLevel) {
    // At 10, 20 and 50 the price is five times what levelMoneyReward pays for the same number, for
    // example 5 * 27 = 135.
    const std::pair<int32_t, int32_t> cases[] = {{0, 65},  {1, 70},   {2, 75},   {4, 90},
                                                 {5, 100}, {10, 135}, {20, 210}, {50, 450}};
    for (const auto& [level, price] : cases)
        EXPECT_EQ(paragonPrice(level), price) << level;
}

TEST(ParagonPrice, NeverThrowsForAStoredLevel) {
    // A negative level is priced as level 0, which is 65.
    EXPECT_EQ(paragonPrice(-5), paragonPrice(0));
    EXPECT_EQ(paragonPrice(std::numeric_limits<int32_t>::max()),
              std::numeric_limits<int32_t>::max());
}

TEST(ParagonUpgrades, NameEachStatisticAndItsFunction) {
    // Entries are read by position, so reordering the table breaks these checks.
    EXPECT_EQ(paragonUpgrades[0].statistic, "MaxHealth");
    EXPECT_EQ(paragonUpgrades[0].function, "BuyHealth");
    EXPECT_EQ(paragonUpgrades[3].statistic, "DOTArmor");
    EXPECT_EQ(paragonUpgrades[3].function, "BuyDOTArmor");
}

}  // namespace
}  // namespace rules
