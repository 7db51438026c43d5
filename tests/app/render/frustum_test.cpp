/*
 * Tests the culling maths: whether a bounding sphere may show inside a camera's frustum, and how
 * large a sphere a transformed shape needs. The sphere cases share one fixed camera, so their
 * expected answers can be worked out by hand. The radius test stands apart and needs no camera.
 */
#include "app/render/frustum.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "render/test_camera.h"

namespace app {
namespace {

// A camera at the origin looking along +z with a 90 degree vertical view, square picture,
// drawing from 0.5 to 100 m.
Frustum looking() {
    // The quaternion takes w first, so 1, 0, 0, 0 is no rotation.
    CameraView view =
        testing::cameraView({0, 0, 0}, glm::quat(1, 0, 0, 0), 90.0f, 1.0f, 0.5f, 100.0f);
    return Frustum(view.projection * view.view);
}

struct SphereCase {
    const char* name;
    glm::vec3 centre;
    float radius;
    bool seen;
};

class FrustumTest : public ::testing::TestWithParam<SphereCase> {};

TEST_P(FrustumTest, KeepsWhatMayShowAndDropsWhatCannot) {
    EXPECT_EQ(looking().mayContain(GetParam().centre, GetParam().radius), GetParam().seen);
}

// At 90 degrees the view is as wide to either side as it is deep: at z = 10 the right edge is x =
// 10. A centre at x = 10.5 lies 0.5 / sqrt(2) = 0.35 m outside, less than its radius of 1, so it
// is kept.
INSTANTIATE_TEST_SUITE_P(
    Spheres, FrustumTest,
    ::testing::Values(SphereCase{"ahead", {0, 0, 10}, 1.0f, true},
                      SphereCase{"behind", {0, 0, -10}, 1.0f, false},
                      SphereCase{"behind_but_reaching_in", {0, 0, -1}, 2.0f, true},
                      SphereCase{"far_right", {30, 0, 10}, 1.0f, false},
                      SphereCase{"touching_the_right_edge", {10.5f, 0, 10}, 1.0f, true},
                      SphereCase{"above", {0, 40, 10}, 1.0f, false},
                      SphereCase{"beyond_the_far_plane", {0, 0, 150}, 1.0f, false},
                      SphereCase{"nearer_than_the_near_plane", {0, 0, 0.1f}, 0.1f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoundingRadius, CoversTheScaledAndTurnedShape) {
    glm::mat4 model =
        glm::scale(glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), {0, 1, 0}), {4, 2, 2});
    float radius = boundingRadius(model, {0.5f, 0.5f, 0.5f});
    // Half extents of 0.5 scaled by 4, 2, 2 give 2, 1, 1; the turn does not change their length.
    EXPECT_NEAR(radius, std::sqrt(4.0f + 1.0f + 1.0f), 1e-4f) << "half the box's diagonal";
}

}  // namespace
}  // namespace app
