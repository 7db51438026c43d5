/*
 * Tests the pool from which perks are drawn, where a perk's number of references sets its odds.
 * References to the same perk sit side by side, so an index picks a perk in proportion to its
 * count. The tests cover order, removal, range errors and the odds after many appends.
 */
#include "game/progression/perk_pool.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "engine/platform/random.h"

namespace game {
namespace {

perkPool::perk named(const char* sprite) {
    auto made = std::make_shared<upgradeSet>();
    made->sprite = sprite;
    return made;
}

TEST(PerkPool, ReferencesStandTogetherInTheOrderThePerksCameAndLeaveOneAtATime) {
    const auto a = named("a"), b = named("b"), c = named("c");
    perkPool pool{a, b, a, c, b, a};
    ASSERT_EQ(pool.size(), 6u);
    const perkPool::perk order[] = {a, a, a, b, b, c};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(pool[i], order[i]) << i;

    // Index 3 is the first b, leaving a a a b c, so the c now stands at index 4.
    pool.erase(3);  // a b
    pool.erase(4);  // the c
    EXPECT_EQ(pool.size(), 4u);
    EXPECT_EQ(pool.count(a), 3u);
    EXPECT_EQ(pool.count(b), 1u);
    EXPECT_EQ(pool.count(c), 0u);
    EXPECT_EQ(pool[3], b);
    pool.push_back(c);
    EXPECT_EQ(pool[4], c) << "a perk drawn out comes back at the end";
    EXPECT_THROW((void)pool[5], std::out_of_range);
    EXPECT_THROW(pool.erase(5), std::out_of_range);
    pool.clear();
    EXPECT_TRUE(pool.empty());
}

TEST(PerkPool, AThousandLevelsOfAppendsDrawWithTheOddsOfTheirCounts) {
    // A level's list appended a thousand times, with one perk drawn out 900 times: the draws
    // follow the counts as a list of the same references would.
    const auto often = named("often"), rare = named("rare");
    perkPool pool;
    for (int level = 0; level < 1000; ++level) {
        pool.push_back(often);
        pool.push_back(rare);
    }
    // The rare perk came second, so its references are at the end and the last index removes one
    // of them.
    for (int drawn = 0; drawn < 900; ++drawn)
        pool.erase(pool.size() - 1);
    ASSERT_EQ(pool.count(rare), 100u);
    // A fixed seed makes the draws repeatable.
    engine::Random random(5);
    std::map<const upgradeSet*, int> draws;
    for (int i = 0; i < 11000; ++i)
        ++draws[pool[static_cast<size_t>(random.range(0, static_cast<int>(pool.size())))].get()];
    // 100 of 1100 references are rare, so 11000 draws should give about 1000.
    EXPECT_NEAR(draws[rare.get()], 1000, 150) << "1 in 11";
}

}  // namespace
}  // namespace game
