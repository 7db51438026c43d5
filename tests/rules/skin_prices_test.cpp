/*
 * Checks that skinPrice is 100 times the index from 1 to 6, and 0 just outside that range.
 */
#include "rules/skin_prices.h"

#include <gtest/gtest.h>

namespace rules {
namespace {

TEST(SkinPrice, IsAHundredPerIndexForSkinsOneToSixAndNothingElse) {
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {1, 100}, {3, 300}, {6, 600}, {7, 0}};
    for (const auto& [index, price] : cases)
        EXPECT_EQ(skinPrice(index), price) << index;
}

}  // namespace
}  // namespace rules
