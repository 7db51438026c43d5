/*
 * Checks how a run's kills and cleared levels add up to score and gold, and when they count.
 * Counting works between begin and finish; finish keeps the figures for display, and the next
 * begin clears them.
 */
#include "game/core/run_record.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class RunRecordTest : public ::testing::Test {
  protected:
    void SetUp() override { runRecord::reset(); }
    void TearDown() override { runRecord::reset(); }
};

TEST_F(RunRecordTest, KillsAndClearedLevelsScoreByDifficultyAndEarnGold) {
    runRecord::begin();
    runRecord::enemyKilled(3);   // 13
    runRecord::enemyKilled(3);   // 13
    runRecord::levelCleared(3);  // 80
    runRecord::enemyKilled(4);   // 14
    EXPECT_EQ(runRecord::kills, 3);
    EXPECT_EQ(runRecord::levelsCleared, 1);
    EXPECT_EQ(runRecord::score, 120);
    // Gold fits one coin per full 20 points, with the rest dropped: 120 / 20 = 6, and 130 / 20 =
    // 6.5 still gives 6.
    EXPECT_EQ(runRecord::gold(), 6);
    runRecord::enemyKilled(0);  // 10 more: 130 points are still 6 gold
    EXPECT_EQ(runRecord::gold(), 6);
}

TEST_F(RunRecordTest, ARunEndsOnceAndNothingCountsOutsideOne) {
    runRecord::enemyKilled(5);
    runRecord::levelCleared(5);
    EXPECT_EQ(runRecord::score, 0) << "no run under way";
    // finish returns true just for the call that really ends a run, so a caller can use it to act
    // once.
    EXPECT_FALSE(runRecord::finish());

    runRecord::begin();
    runRecord::enemyKilled(1);
    EXPECT_TRUE(runRecord::finish());
    EXPECT_FALSE(runRecord::finish()) << "a run ends once";
    EXPECT_EQ(runRecord::score, 11) << "its counts stay for the results screen";
    runRecord::begin();
    EXPECT_EQ(runRecord::score, 0) << "the next run starts from nothing";
}

}  // namespace
}  // namespace game
