/*
 * Checks the rotation and vector helpers against results that can be worked out by hand, including
 * zero vectors, vertical directions and steps past the target.
 */
#include "engine/math/math.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Rotation, EulerAppliesZThenXThenYAndRoundTrips) {
    // Yaw 90 turns forward (+Z) to right (+X); pitch 90 turns forward down (-Y).
    EXPECT_TRUE(approxEqual(euler(0, 90, 0) * kForward, kRight));
    EXPECT_TRUE(approxEqual(euler(90, 0, 0) * kForward, Vec3{0, -1, 0}));
    // Z first: roll does not change where forward points, yaw last decides the heading.
    EXPECT_TRUE(approxEqual(euler(0, 90, 45) * kForward, kRight));
    // The angles come near straight up or down and close to a full turn. Several triples can
    // describe one rotation, such as 350 and -10 degrees, so the rotations are compared and not
    // the numbers.
    const Vec3 angles[] = {{10, 20, 30}, {80, 200, 5}, {350, 1, 359}, {0, 270, 0}};
    for (const Vec3& a : angles) {
        const Vec3 back = eulerAngles(euler(a));
        EXPECT_LT(angleBetween(euler(back), euler(a)), 1e-2f) << a.x << " " << a.y << " " << a.z;
    }
}

TEST(Rotation, LookRotationPointsForwardAndKeepsUp) {
    const Vec3 directions[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}, {0, -3, 0}};
    for (const Vec3& d : directions) {
        const Quat q = lookRotation(d);
        EXPECT_TRUE(approxEqual(q * kForward, normalized(d)));
        // For a vertical direction, up lies flat and its y is about 0, so the check is skipped.
        // (1, 1, 1) is still checked, as 1 is less than 0.99 x 1.73.
        if (std::abs(d.y) < 0.99f * length(d)) {
            EXPECT_GT((q * kUp).y, 0.0f);
        }
    }
    // A zero direction falls back to looking forward.
    EXPECT_TRUE(approxEqual(lookRotation(Vec3{0}) * kForward, kForward));
}

TEST(VectorHelpers, AngleMoveTowardsLerpAndApproxEqual) {
    EXPECT_FLOAT_EQ(angleBetween(kForward, kRight), 90.0f);
    EXPECT_FLOAT_EQ(angleBetween(kForward, -kForward), 180.0f);
    // A zero vector has no direction, and its angle is defined as 0.
    EXPECT_FLOAT_EQ(angleBetween(Vec3{0}, kRight), 0.0f);
    EXPECT_TRUE(approxEqual(moveTowards(Vec3{0}, Vec3{10, 0, 0}, 3), Vec3{3, 0, 0}));
    // A step of 3 towards a target 1 away stops at the target.
    EXPECT_TRUE(approxEqual(moveTowards(Vec3{0}, Vec3{1, 0, 0}, 3), Vec3{1, 0, 0}));
    EXPECT_FLOAT_EQ(moveTowards(5.0f, 0.0f, 2.0f), 3.0f);
    // The fraction is limited to 1, so 1.5 gives the end value and not 15.
    EXPECT_FLOAT_EQ(lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(lerp(0.0f, 10.0f, 0.25f), 2.5f);
    EXPECT_TRUE(approxEqual(Vec3{1, 1, 1}, Vec3{1, 1, 1.000001f}));
    EXPECT_FALSE(approxEqual(Vec3{1, 1, 1}, Vec3{1, 1, 1.0001f}));
    EXPECT_EQ(clamp(7, 0, 5), 5);
}

}  // namespace
}  // namespace engine
