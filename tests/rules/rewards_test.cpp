/*
 * Pins the money a finished level pays, the value of sold loot derived from it, and the upper
 * bound on a single payout. The three build on one another: lootSaleMoney takes a level reward,
 * and largestMoneyPayout must be no smaller than either for the level after the highest one
 * reached.
 */
#include "rules/rewards.h"

#include <gtest/gtest.h>

#include <limits>

namespace rules {
namespace {

TEST(LevelMoneyReward, IsPaidOnlyForRankedRunsAboveDifficultyTwo) {
    struct Case {
        int32_t difficulty;
        bool ranked;
        int32_t reward;
    };
    // The reward starts at difficulty 3 with 17, not from zero; 2 pays nothing even when ranked,
    // and 6 pays 21 only when ranked.
    const Case cases[] = {{3, true, 17},  {6, true, 21}, {10, true, 27}, {20, true, 42},
                          {50, true, 90}, {6, false, 0}, {2, true, 0},   {0, true, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(levelMoneyReward(c.difficulty, c.ranked), c.reward)
            << "d " << c.difficulty << (c.ranked ? " ranked" : "");
}

TEST(LevelMoneyReward, StopsAtTheTopOfTheRangeInsteadOfThrowing) {
    EXPECT_EQ(levelMoneyReward(std::numeric_limits<int32_t>::max(), true),
              std::numeric_limits<int32_t>::max());
}

TEST(LootSaleMoney, IsAFifthOfTheLevelRewardAndAtLeastOne) {
    // The fifth is rounded down, so 21 gives 4 and 27 gives 5, and a reward of 0 still sells for
    // 1.
    EXPECT_EQ(lootSaleMoney(0), 1);
    EXPECT_EQ(lootSaleMoney(21), 4);
    EXPECT_EQ(lootSaleMoney(27), 5);
}

TEST(LargestMoneyPayout, CoversEveryPayoutTheGameMakesAndNoMore) {
    // Through the first stage the bonus is the largest payout; later the reward one level up.
    const std::pair<int32_t, int32_t> cases[] = {{0, 65}, {2, 65},  {3, 65},  {4, 20},
                                                 {9, 27}, {49, 90}, {60, 109}};
    for (const auto& [highest, payout] : cases)
        EXPECT_EQ(largestMoneyPayout(highest), payout) << "highest difficulty " << highest;
    // The sale needs its own check because of its minimum: at highest 0 the next level's reward is
    // 0, but the sale is still worth 1.
    for (int32_t highest = 0; highest <= 100; ++highest) {
        EXPECT_GE(largestMoneyPayout(highest), levelMoneyReward(highest + 1, true));
        EXPECT_GE(largestMoneyPayout(highest), lootSaleMoney(levelMoneyReward(highest + 1, true)));
    }
    // One level above this does not fit in int32_t, so the bound must stop at the maximum and not
    // wrap.
    EXPECT_EQ(largestMoneyPayout(std::numeric_limits<int32_t>::max()),
              std::numeric_limits<int32_t>::max());
}

}  // namespace
}  // namespace rules
