#include "rules/rewards.h"

#include <algorithm>

#include "rules/capped_numbers.h"

namespace rules {

std::int32_t levelMoneyReward(std::int32_t difficulty, bool ranked) {
    return ranked && difficulty > 2 ? cappedPower(difficulty, 10, 1.1f) : 0;
}

std::int32_t lootSaleMoney(std::int32_t levelMoneyReward) {
    return std::clamp(levelMoneyReward / 5, 1, 999999999);
}

std::int32_t largestMoneyPayout(std::int32_t highestDifficulty) {
    const std::int32_t next =
        highestDifficulty < largestAmount ? highestDifficulty + 1 : highestDifficulty;
    const std::int32_t reward = levelMoneyReward(std::max(next, 3), true);
    // The stage ends on a highest difficulty of 2; the raise to 3 may arrive first.
    return highestDifficulty <= 3 ? std::max(reward, firstStageBonus) : reward;
}

}  // namespace rules
