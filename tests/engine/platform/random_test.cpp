/*
 * Pins down how Random draws: integers leave out the end of their range, floats may reach both
 * ends, and equal seeds give equal sequences. Seeds are fixed, so the loops that collect what was
 * drawn behave the same on each run. unitFromBits and below are called without an instance, which
 * lets a test feed them chosen bits instead of whatever a generator yields.
 */
#include "engine/platform/random.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace engine {
namespace {

TEST(Random, IntegerDrawsIncludeTheStartAndExcludeTheEnd) {
    Random random(42);
    // The last range starts at the lowest int and holds one value, so it catches overflow in the
    // span arithmetic.
    const std::pair<int, int> ranges[] = {{0, 3}, {-2, 2}, {5, 6}, {-2147483647 - 1, -2147483647}};
    for (const auto& [a, b] : ranges) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = random.range(a, b);
            ASSERT_GE(v, a);
            ASSERT_LT(v, b);
            seen.insert(v);
        }
        // Widened before subtracting so the difference cannot overflow int; for {-2, 2} it is 4,
        // the values -2 to 1.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(static_cast<long long>(b) - a));
    }
    EXPECT_EQ(random.range(4, 4), 4);
    EXPECT_THROW(random.range(5, 4), std::invalid_argument);
}

TEST(Random, FloatDrawsReachBothEnds) {
    // The bit mapping is exact at both ends, so range(a, b) can return a and b themselves.
    EXPECT_EQ(Random::unitFromBits(0), 0.0f);
    EXPECT_EQ(Random::unitFromBits(0xFFFFFF), 1.0f);
    EXPECT_LT(Random::unitFromBits(0xFFFFFE), 1.0f);
    Random random(7);
    for (int i = 0; i < 2000; ++i) {
        const float v = random.range(-1.5f, 2.5f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 2.5f);
    }
}

TEST(Random, UnbiasedIntegerMapCoversTheSpanEvenly) {
    // Feeding every 32-bit value is too much; feed a uniform stride and count buckets.
    std::array<int, 3> counts{};
    std::uint32_t next = 0;
    for (int i = 0; i < 30000; ++i) {
        // 30000 strides of 143165 come to 4294950000, just under 2^32, so with one value per draw
        // next sweeps the 32-bit range once and each bucket gets about a third.
        ++counts[Random::below(3, [&] { return next += 143165u; })];
    }
    for (int c : counts)
        EXPECT_NEAR(c, 10000, 200);
}

TEST(Random, SameSeedSameSequence) {
    Random a(123), b(123);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(a.range(0, 1000), b.range(0, 1000));
    a.reseed(9);
    b.reseed(9);
    EXPECT_EQ(a.insideUnitSphere(), b.insideUnitSphere());
}

TEST(Random, InsideUnitSphereAndPick) {
    Random random(5);
    for (int i = 0; i < 1000; ++i)
        ASSERT_LE(glm::length(random.insideUnitSphere()), 1.0f);
    const std::array<int, 3> items{10, 20, 30};
    std::set<int> picked;
    for (int i = 0; i < 200; ++i)
        picked.insert(random.pick(std::span<const int>(items)));
    EXPECT_EQ(picked, (std::set<int>{10, 20, 30}));
    EXPECT_THROW(random.pick(std::span<const int>()), std::invalid_argument);
}

}  // namespace
}  // namespace engine
