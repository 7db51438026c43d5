#include "app/frame_pacer.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

struct DeadlineCase {
    const char* name;
    int nowMs;       // time now, after a previous deadline at 0
    int expectedMs;  // the next deadline
};

class FramePacerTest : public ::testing::TestWithParam<DeadlineCase> {};

TEST_P(FramePacerTest, KeepsTheBeatOrStartsAfreshWhenFarBehind) {
    const Clock::time_point origin{};
    Clock::time_point next =
        FramePacer::nextDeadline(origin, origin + milliseconds(GetParam().nowMs), milliseconds(20));
    EXPECT_EQ(next - origin, milliseconds(GetParam().expectedMs));
}

INSTANTIATE_TEST_SUITE_P(Frames, FramePacerTest,
                         ::testing::Values(DeadlineCase{"early_frame_waits_a_full_period", 5, 20},
                                           DeadlineCase{"late_frame_keeps_the_beat", 25, 20},
                                           DeadlineCase{"a_frame_behind_still_keeps_it", 40, 20},
                                           DeadlineCase{"far_behind_starts_afresh", 55, 55}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FramePacer, TheTargetFrameRateFallsBackTo60) {
    EXPECT_EQ(effectiveFrameRate(30), 30);
    EXPECT_EQ(effectiveFrameRate(60), 60);
    EXPECT_EQ(effectiveFrameRate(-1), 60);
    EXPECT_EQ(effectiveFrameRate(0), 60);
}

TEST(FramePacer, HoldsTheLoopToTheFrameRate) {
    FramePacer pacer;
    // Timed from before the first frame: a deadline never comes sooner than one period after
    // the one before, so a thread held up by a loaded machine cannot make the frames shorter.
    auto start = Clock::now();
    pacer.endFrame(100);
    for (int i = 0; i < 5; ++i)
        pacer.endFrame(100);
    EXPECT_GE(Clock::now() - start, milliseconds(45)) << "five frames of 10 ms";
}

}  // namespace
}  // namespace app
