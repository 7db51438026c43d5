#include "app/render/planar_shadows.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace app {
namespace {

glm::vec3 project(const glm::mat4& m, glm::vec3 p) {
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

struct ShadowCase {
    const char* name;
    glm::vec3 light;
    float ground;
    glm::vec3 point;
    glm::vec3 expected;
};

class ShadowProjectionTest : public ::testing::TestWithParam<ShadowCase> {};

TEST_P(ShadowProjectionTest, MovesPointsAlongTheLightOntoTheGround) {
    const ShadowCase& c = GetParam();
    glm::vec3 shadow = project(shadowProjection(c.light, c.ground), c.point);
    EXPECT_NEAR(shadow.x, c.expected.x, 1e-4f) << c.name;
    EXPECT_NEAR(shadow.y, c.expected.y, 1e-4f) << c.name;
    EXPECT_NEAR(shadow.z, c.expected.z, 1e-4f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Lights, ShadowProjectionTest,
    ::testing::Values(
        ShadowCase{"straight_down", {0, -1, 0}, 0.0f, {2, 5, 3}, {2, 0, 3}},
        ShadowCase{"slanted_45_degrees", {1, -1, 0}, 0.0f, {0, 2, 0}, {2, 0, 0}},
        ShadowCase{"raised_ground", {0, -1, 1}, 1.0f, {0, 3, 0}, {0, 1, 2}},
        ShadowCase{"point_on_the_ground_stays", {1, -1, 1}, 0.0f, {4, 0, -2}, {4, 0, -2}},
        // A light grazing the ground is steepened to a 0.3 downward share.
        ShadowCase{"grazing_light", {1, -0.01f, 0}, 0.0f, {0, 0.3f, 0}, {0.953939f, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShadowProjection, AnUpwardLightStillCastsDownward) {
    glm::vec3 shadow = project(shadowProjection({0.0f, 1.0f, 0.0f}, 0.0f), {1, 2, 3});
    EXPECT_NEAR(shadow.y, 0.0f, 1e-5f);
    EXPECT_TRUE(std::isfinite(shadow.x) && std::isfinite(shadow.z));
}

}  // namespace
}  // namespace app
