/*
 * Covers the prices of protocols and the check that a roll is one a drop could produce. A roll is
 * an image index followed by nine stats, of which the first four are main stats and the other five
 * secondary. protocolRollProblem returns nothing for a good roll and a message for a bad one, and
 * protocolName turns a good roll into its title.
 */
#include "rules/protocol_rules.h"

#include <gtest/gtest.h>

#include <limits>

namespace rules {
namespace {

TEST(ProtocolPrices, UpgradeCostsThreePerLevelAndSaleGivesLevelPlusOne) {
    EXPECT_EQ(protocolUpgradePrice(1), 3);
    EXPECT_EQ(protocolUpgradePrice(6), 18);
    EXPECT_EQ(protocolSaleValue(1), 2);
    // Both three times this level and one more than it overflow int32_t, so both results must stop
    // at the maximum.
    EXPECT_EQ(protocolUpgradePrice(std::numeric_limits<int32_t>::max()),
              std::numeric_limits<int32_t>::max());
    EXPECT_EQ(protocolSaleValue(std::numeric_limits<int32_t>::max()),
              std::numeric_limits<int32_t>::max());
}

TEST(ProtocolRoll, AcceptsWhatADropRollsAndNamesIt) {
    struct Case {
        ProtocolRoll roll;
        const char* name;
    };
    // The main stat moves from the first place to the fourth while the secondary stats number 0,
    // 2, 3 and 5. The title's last words change with the former, and its prefix goes from none to
    // Improved, Stable and Supercharged.
    const Case cases[] = {
        {{0, {2, 0, 0, 0, 0, 0, 0, 0, 0}}, "Longetivity Protocol"},
        {{7, {0, 1, 0, 0, 1, 0, 1, 0, 0}}, "Improved Offensive Protocol"},
        {{11, {0, 0, 2, 0, 1, 1, 1, 0, 0}}, "Stable Fortification Protocol"},
        {{3, {0, 0, 0, 1, 1, 1, 1, 1, 1}}, "Supercharged Immunity Protocol"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(protocolRollProblem(c.roll)) << c.name;
        EXPECT_EQ(protocolName(c.roll), c.name);
    }
}

TEST(ProtocolRoll, NamesWhatNoDropCanRoll) {
    struct Case {
        ProtocolRoll roll;
        const char* problem;
    };
    // The main stats fail in three ways under one message: none set, two set, or one set to a
    // value out of range. A main stat of 2 is accepted above, but a secondary stat of 2 is
    // refused.
    const Case cases[] = {
        {{12, {1, 0, 0, 0, 0, 0, 0, 0, 0}}, "image index 12"},
        {{-1, {1, 0, 0, 0, 0, 0, 0, 0, 0}}, "image index -1"},
        {{0, {0, 0, 0, 0, 0, 0, 0, 0, 0}}, "exactly one of the four main stats"},
        {{0, {1, 1, 0, 0, 0, 0, 0, 0, 0}}, "exactly one of the four main stats"},
        {{0, {9, 0, 0, 0, 0, 0, 0, 0, 0}}, "exactly one of the four main stats"},
        {{0, {1, 0, 0, 0, 0, 0, 2, 0, 0}}, "secondary stats"},
    };
    for (const auto& c : cases) {
        const auto problem = protocolRollProblem(c.roll);
        ASSERT_TRUE(problem) << c.problem;
        // Only part of the message is matched, so its wording may grow around these phrases.
        EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
    }
}

}  // namespace
}  // namespace rules
