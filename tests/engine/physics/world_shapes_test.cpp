/*
 * Runs tables of rays against a sphere, a box, a capsule and a triangle, and tests points against
 * the first two. Each row goes through one shared check of hit or miss, distance and normal.
 * Together the rows fix common rules: a ray that starts inside a solid misses it, a surface beyond
 * the ray's length is not hit, and the normal points back towards the side the ray came from.
 */
#include "engine/physics/world_shapes.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The ray is given as origin, direction and length. For a miss, distance and normal are not
// compared, so those rows fill in zeros.
struct RayCase {
    const char* what;
    RaySegment ray;
    bool hits;
    float distance;
    Vec3 normal;
};

template <typename Shape>
void check(const Shape& shape, const RayCase& c) {
    ShapeHit hit;
    // A failed assertion leaves only this call, so the remaining rows still run; `what` tells
    // which row failed.
    ASSERT_EQ(shape.raycast(c.ray, hit), c.hits) << c.what;
    if (!c.hits) return;
    EXPECT_NEAR(hit.distance, c.distance, 1e-5f) << c.what;
    EXPECT_LT(glm::distance(hit.normal, c.normal), 1e-5f) << c.what;
}

TEST(WorldShapes, SphereEntryInsideBehindAndShort) {
    const SphereShape ball{{0.0f, 0.0f, 0.0f}, 1.0f};
    for (const RayCase& c : {
             // The surface is entered at z = -1, so the distance is 5 - 1 = 4 and a length of 3.9
             // falls short. A ray that just touches at x = 1 still counts as a hit.
             RayCase{"head on", {{0, 0, -5}, kForward, 10}, true, 4, -kForward},
             RayCase{"too short", {{0, 0, -5}, kForward, 3.9f}, false, 0, {}},
             RayCase{"behind", {{0, 0, -5}, -kForward, 10}, false, 0, {}},
             RayCase{"grazing", {{1, 0, -5}, kForward, 10}, true, 5, kRight},
             RayCase{"missing", {{1.01f, 0, -5}, kForward, 10}, false, 0, {}},
             RayCase{"from inside", {{0, 0, 0}, kForward, 10}, false, 0, {}},
         }) {
        check(ball, c);
    }
    EXPECT_TRUE(ball.contains({0.0f, 0.99f, 0.0f}));
    EXPECT_FALSE(ball.contains({0.0f, 1.01f, 0.0f}));
}

TEST(WorldShapes, BoxFacesEdgesAndTurnedAxes) {
    // 2 x 4 x 6, turned 90 degrees about Y: 6 along X and 2 along Z.
    const BoxShape box{
        {0.0f, 0.0f, 0.0f}, glm::mat3_cast(euler(0.0f, 90.0f, 0.0f)), {1.0f, 2.0f, 3.0f}};
    for (const RayCase& c : {
             // The half sizes in the world are 3, 2 and 1, giving 10 - 3 = 7, 10 - 1 = 9 and 5 - 2
             // = 3. The ray from above at x = 2.5 would miss an unturned box, which ends at x = 1.
             RayCase{"along x", {{-10, 0, 0}, kRight, 20}, true, 7, -kRight},
             RayCase{"along z", {{0, 0, 10}, -kForward, 20}, true, 9, kForward},
             RayCase{"from above", {{2.5f, 5, 0.5f}, -kUp, 20}, true, 3, kUp},
             RayCase{"parallel outside", {{-10, 2.5f, 0}, kRight, 20}, false, 0, {}},
             RayCase{"from inside", {{0, 0, 0}, kRight, 20}, false, 0, {}},
             RayCase{"pointing away", {{-10, 0, 0}, -kRight, 20}, false, 0, {}},
         }) {
        check(box, c);
    }
    EXPECT_TRUE(box.contains({2.9f, 1.9f, 0.9f}));
    // Unturned, the box would reach z = 3 and contain this point.
    EXPECT_FALSE(box.contains({0.0f, 0.0f, 1.1f}));
}

TEST(WorldShapes, CapsuleBodyEndsAndAlongItsAxis) {
    const CapsuleShape capsule{{0.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.5f};
    // The two points are the centres of the end spheres, so the capsule spans y = -1.5 to 1.5 and
    // the top is hit after 5 - 1.5 = 3.5. Off axis by 0.3, the surface lies sqrt(0.25 - 0.09) =
    // 0.4 above the end's centre, and the normal is (0.3, 0.4) / 0.5.
    for (const RayCase& c : {
             RayCase{"side", {{-5, 0.5f, 0}, kRight, 10}, true, 4.5f, -kRight},
             RayCase{"top end", {{0, 5, 0}, -kUp, 10}, true, 3.5f, kUp},
             RayCase{"bottom end", {{0, -5, 0}, kUp, 10}, true, 3.5f, -kUp},
             RayCase{"end sphere off axis",
                     {{0.3f, 5, 0}, -kUp, 10},
                     true,
                     5 - 1 - 0.4f,
                     {0.6f, 0.8f, 0}},
             RayCase{"from inside", {{0, 1.2f, 0}, kUp, 10}, false, 0, {}},
             RayCase{"missing", {{-5, 0, 0.6f}, kRight, 10}, false, 0, {}},
             RayCase{"leaving from just outside", {{-0.6f, 0, 0}, -kRight, 10}, false, 0, {}},
         }) {
        check(capsule, c);
    }
    // Equal end points leave an axis without length or direction; the shape must then act as a
    // plain sphere.
    const CapsuleShape ball{{2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, 1.0f};
    check(ball, {"sphere capsule", {{2, 0, -5}, kForward, 10}, true, 4, -kForward});
}

TEST(WorldShapes, TriangleFromBothSidesAndOutsideItsEdges) {
    // The slanted edge is x + z = 2: (0.5, 0.5) lies inside it, while (1.5, 1.5) lies outside,
    // though still within the triangle's bounding square. A ray running within the plane counts as
    // a miss.
    const TriangleShape floor{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}, {2.0f, 0.0f, 0.0f}};
    for (const RayCase& c : {
             RayCase{"from above", {{0.5f, 3, 0.5f}, -kUp, 10}, true, 3, kUp},
             RayCase{"from below", {{0.5f, -3, 0.5f}, kUp, 10}, true, 3, -kUp},
             RayCase{"outside", {{1.5f, 3, 1.5f}, -kUp, 10}, false, 0, {}},
             RayCase{"too short", {{0.5f, 3, 0.5f}, -kUp, 2.9f}, false, 0, {}},
             RayCase{"parallel", {{-1, 0, 0.5f}, kRight, 10}, false, 0, {}},
         }) {
        check(floor, c);
    }
}

}  // namespace
}  // namespace engine
