#pragma once

#include <cstdint>

namespace rules {

// Money paid when a level of difficulty d is cleared: R((d + 10) ^ 1.1) in a ranked run past the
// first tutorial stage (d > 2), else 0. d = 3 -> 17, 6 -> 21, 10 -> 27, 20 -> 42, 50 -> 90.
std::int32_t levelMoneyReward(std::int32_t difficulty, bool ranked);

// Paid once, when the first tutorial stage (difficulties 0-2) ends.
inline constexpr std::int32_t firstStageBonus = 65;

// Money for a found item sold in a run: a fifth of the level's reward, at least 1.
std::int32_t lootSaleMoney(std::int32_t levelMoneyReward);

// The most money the game asks for in one payout while the highest difficulty reached is
// `highestDifficulty`: the reward of the level one past it, or the first stage's bonus while
// that stage can still end.
std::int32_t largestMoneyPayout(std::int32_t highestDifficulty);

// Premium coins a finished rewarded video in the menu grants.
inline constexpr std::int32_t videoRewardCoins = 10;

}  // namespace rules
