#include "server/core/rate_limiter.h"

#include <gtest/gtest.h>

#include <thread>

namespace server {
namespace {

TEST(RateLimiter, AllowsTheBurstThenAsksToWait) {
    RateLimiter limiter({1, 3});
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(limiter.take("10.0.0.1").has_value()) << i;
    auto wait = limiter.take("10.0.0.1");
    ASSERT_TRUE(wait.has_value());
    EXPECT_EQ(*wait, 1);
    // Other keys have buckets of their own.
    EXPECT_FALSE(limiter.take("10.0.0.2").has_value());
}

TEST(RateLimiter, RefillsAtItsRate) {
    RateLimiter limiter({20, 1});
    EXPECT_FALSE(limiter.take("k").has_value());
    EXPECT_TRUE(limiter.take("k").has_value());
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_FALSE(limiter.take("k").has_value());
}

TEST(RateLimiter, RateZeroMeansNoLimit) {
    RateLimiter limiter({0, 0});
    for (int i = 0; i < 1000; ++i)
        ASSERT_FALSE(limiter.take("k").has_value());
}

TEST(RateLimiter, RefusesMeaninglessLimits) {
    EXPECT_THROW(RateLimiter({-1, 5}), std::invalid_argument);
    EXPECT_THROW(RateLimiter({5, 0.5}), std::invalid_argument);
}

}  // namespace
}  // namespace server
