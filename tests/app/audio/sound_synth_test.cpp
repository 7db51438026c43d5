/*
 * Checks synthesised sound effects by their samples: length, peak, fades, repeatability and
 * refused arguments. The parameterised tests run once for each kind in the list below them, and
 * rms() measures the loudness of a stretch where a single peak would say too little.
 */
#include "app/audio/sound_synth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace app {
namespace {

constexpr int kRate = 48000;

// Covers from up to but not including to. The range must not be empty, or the mean divides by
// zero.
float rms(const std::vector<float>& samples, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += samples[i] * samples[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

class SoundSynthTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SoundSynthTest, IsAudibleOfTheAskedLengthAndStartsAndEndsSilent) {
    std::vector<float> samples = synthesiseEffect(GetParam(), 0.4f, GetParam(), kRate);
    // 0.4 s at 48000 samples a second makes 19200 samples.
    ASSERT_EQ(samples.size(), static_cast<size_t>(0.4f * kRate));
    float peak = 0.0f;
    for (float v : samples) {
        ASSERT_TRUE(std::isfinite(v));
        peak = std::max(peak, std::abs(v));
    }
    // Each kind must come out scaled to the same peak, just inside the full scale of 1.
    EXPECT_NEAR(peak, 0.9f, 1e-4f);
    EXPECT_GT(rms(samples, 0, samples.size()), 0.005f);
    EXPECT_EQ(samples.front(), 0.0f) << "fades in, no click";
    EXPECT_LT(std::abs(samples.back()), 0.01f) << "fades out, no click";
}

TEST_P(SoundSynthTest, IsTheSameEveryTime) {
    // Compares sample for sample, so any noise in an effect has to come from a repeatable source.
    EXPECT_EQ(synthesiseEffect(GetParam(), 0.2f, "a", kRate),
              synthesiseEffect(GetParam(), 0.2f, "a", kRate));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SoundSynthTest,
                         ::testing::Values("shot", "hit", "explosion", "nova", "powerup",
                                           "lightning", "burn", "click", "spin", "pickup", "heal",
                                           "alarm"));

TEST(SoundSynth, DifferentKindsSoundDifferent) {
    EXPECT_NE(synthesiseEffect("shot", 0.2f, "x", kRate),
              synthesiseEffect("hit", 0.2f, "x", kRate));
}

TEST(SoundSynth, ShotsDieAwayQuickly) {
    std::vector<float> shot = synthesiseEffect("shot", 0.3f, "shot", kRate);
    // 0.3 s is 14400 samples, so the first 1440 are compared with the last 1440.
    size_t tenth = shot.size() / 10;
    EXPECT_GT(rms(shot, 0, tenth), 10.0f * rms(shot, shot.size() - tenth, shot.size()));
}

TEST(SoundSynth, RejectsAnUnknownKindAndABadLengthByName) {
    try {
        synthesiseEffect("kazoo", 0.2f, "party", kRate);
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("'kazoo'"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("'party'"), std::string::npos);
    }
    EXPECT_THROW(synthesiseEffect("shot", 0.0f, "zero", kRate), std::invalid_argument);
    // NaN slips through a plain test for a length <= 0, so it has its own case.
    EXPECT_THROW(synthesiseEffect("shot", NAN, "nan", kRate), std::invalid_argument);
}

}  // namespace
}  // namespace app
