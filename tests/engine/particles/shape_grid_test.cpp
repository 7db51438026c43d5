/*
 * Fills a grid with spheres and one huge box, then sweeps segments through it and checks which
 * collider is met first and how far away. Shapes are added, build() is called and only then do the
 * sweeps run. One table of cases covers segments short and long, a layer mask and misses, and a
 * last sweep checks that clearing empties the grid.
 */
#include "engine/particles/shape_grid.h"

#include "engine/physics/sphere_collider.h"
#include "engine/scene/runtime.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Balls in a row along +X every 5 m, a floor far larger than a cell, sweeps short and long.
TEST(ShapeGrid, FindsTheNearestShapeWhateverItsSizeOrTheSweepsLength) {
    Runtime runtime;
    Object& holder = runtime.scene().createObject("holder");
    // The two components serve only as identities to compare with the hit. The shapes are handed
    // to the grid directly, which is why the floor can be a box while its collider is a sphere.
    auto& ball = holder.addComponent<SphereCollider>();
    auto& floor = holder.addComponent<SphereCollider>();
    ShapeGrid grid(2.0f);
    for (int i = 0; i < 20; ++i)
        grid.add(SphereShape{{5.0f * static_cast<float>(i), 0.0f, 0.0f}, 1.0f}, ball, 0);
    // Centre at y = -101 with half extents of 100 puts the top at y = -1, level with the bottoms
    // of the balls. It sits on layer 3, the balls on layer 0.
    grid.add(BoxShape{{0.0f, -101.0f, 0.0f}, glm::mat3{1.0f}, Vec3{500.0f, 100.0f, 500.0f}}, floor,
             3);
    grid.build();

    struct Case {
        const char* what;
        RaySegment segment;
        LayerMask layers;
        bool hits;
        float distance;
        const Collider* collider;
    };
    // Ball 2 is at x = 10 with its top at y = 1, so a drop from y = 3 meets it after 2 m. At x =
    // 12.5 the neighbours end 1.5 m to either side and the floor is 4 m down, out of reach for a
    // length of 2.5. Along the row, ball 0 begins at x = -1, 49 m from x = -50. The diagonal falls
    // 31 m and needs the square root of 3 times that length.
    const Case cases[] = {
        {"short, into ball 2", {{10.0f, 3.0f, 0.0f}, -kUp, 2.5f}, kAllLayers, true, 2.0f, &ball},
        {"short, between balls", {{12.5f, 3.0f, 0.0f}, -kUp, 2.5f}, kAllLayers, false, 0, nullptr},
        {"down to the floor", {{12.5f, 3.0f, 0.0f}, -kUp, 10.0f}, kAllLayers, true, 4.0f, &floor},
        {"floor's layer left out",
         {{12.5f, 3.0f, 0.0f}, -kUp, 10.0f},
         layerBit(0),
         false,
         0,
         nullptr},
        {"long, along the row",
         {{-50.0f, 0.0f, 0.0f}, kRight, 1000.0f},
         kAllLayers,
         true,
         49.0f,
         &ball},
        // Over the row (10 m above it where it crosses) down to the floor's top at y = -1.
        {"long, diagonal",
         {{-30.0f, 30.0f, -20.0f}, glm::normalize(Vec3{1.0f, -1.0f, 1.0f}), 200.0f},
         kAllLayers,
         true,
         std::sqrt(3.0f) * 31.0f,
         &floor},
    };
    for (const Case& c : cases) {
        ShapeGrid::Hit hit;
        ASSERT_EQ(grid.sweep(c.segment, c.layers, hit), c.hits) << c.what;
        // A miss has no distance or collider to compare.
        if (!c.hits) continue;
        EXPECT_NEAR(hit.shape.distance, c.distance, 1e-3f) << c.what;
        EXPECT_EQ(hit.collider, c.collider) << c.what;
    }
    grid.clear();
    ShapeGrid::Hit hit;
    // The same segment that met ball 2 above.
    EXPECT_FALSE(grid.sweep(cases[0].segment, kAllLayers, hit));
}

}  // namespace
}  // namespace engine
