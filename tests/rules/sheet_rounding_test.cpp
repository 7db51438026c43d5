/*
 * Checks that rounding sends exact halves to the even neighbour and that results which do not fit
 * a 32-bit integer throw.
 */
#include "rules/sheet_rounding.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <utility>

namespace rules {
namespace {

TEST(SheetRound, RoundsHalvesToEven) {
    // These halves are exact in a float, so they are true ties: 2.5 goes down to 2 and 3.5 up to
    // 4.
    const std::pair<float, int> cases[] = {{0.5f, 0},  {1.5f, 2},   {2.5f, 2},  {3.5f, 4},
                                           {-0.5f, 0}, {-1.5f, -2}, {2.49f, 2}, {2.51f, 3}};
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(roundHalfEven(value), expected) << value;
    }
    EXPECT_EQ(sheetRound(2.5f, 1.0f), 2);
}

TEST(SheetRound, RefusesValuesOutsideThirtyTwoBits) {
    EXPECT_THROW(roundHalfEven(3e9f), std::out_of_range);
    // The plain product, 400, would fit, so the second argument is not a simple factor.
    EXPECT_THROW(sheetRound(10.0f, 40.0f), std::out_of_range);
    // NaN compares false with every bound, so a check that only looks for values outside the
    // limits would let it through.
    EXPECT_THROW(roundHalfEven(std::numeric_limits<float>::quiet_NaN()), std::out_of_range);
}

}  // namespace
}  // namespace rules
