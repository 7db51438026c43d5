/*
 * Checks the flat shadows thrown on a level ground, in two halves. The first puts single points
 * through the matrix from shadowProjection and compares where they land. The second asks
 * castsGroundShadow whether a placed shape throws a shadow on the ground at all. Both run from
 * tables of named cases, and the name is printed when a check fails. The ground is given by its
 * height along y.
 */
#include "app/render/planar_shadows.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace app {
namespace {

// Drops w without dividing by it, so the result is right only for a matrix that leaves w at 1.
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
    // A light with no downward part would mean dividing by zero; finite results show that the
    // direction was corrected first.
    EXPECT_TRUE(std::isfinite(shadow.x) && std::isfinite(shadow.z));
}

// Scales first, then turns about z, then moves. Scaling after the turn would shear the shape
// instead of tilting it.
glm::mat4 placed(glm::vec3 centre, glm::vec3 scale, float turnAboutZ = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), centre);
    m = glm::rotate(m, glm::radians(turnAboutZ), {0, 0, 1});
    return glm::scale(m, scale);
}

struct CasterCase {
    const char* name;
    engine::MeshShape shape;
    glm::mat4 model;
    float ground;
    bool casts;
};

class CastsGroundShadowTest : public ::testing::TestWithParam<CasterCase> {};

TEST_P(CastsGroundShadowTest, OnlyWhatRisesAboveTheGroundCastsOntoIt) {
    const CasterCase& c = GetParam();
    EXPECT_EQ(castsGroundShadow(c.shape, c.model, c.ground), c.casts) << c.name;
}

using engine::MeshShape;

// What decides for a box is its highest point. The floor tile's top is at -0.5 + 0.5 = 0, level
// with the ground, so it casts nothing, while the crate's is at 0.6 + 0.6 = 1.2. The turned slab
// reaches -0.1 + (1 + 0.1) * 0.707, about 0.68, though lying flat it would end at 0. Planes are
// expected to cast nothing, even one turned on edge 3 above the ground.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CastsGroundShadowTest,
    ::testing::Values(CasterCase{"floor_tile_with_its_top_on_the_ground", MeshShape::box,
                                 placed({0, -0.5f, 12}, {20, 1, 24}), 0.0f, false},
                      CasterCase{"crate_on_the_floor", MeshShape::box,
                                 placed({-6, 0.6f, 8}, {1.6f, 1.2f, 1.6f}), 0.0f, true},
                      CasterCase{"slab_sunk_below_the_ground", MeshShape::box,
                                 placed({0, -2, 0}, {4, 1, 4}), 0.0f, false},
                      CasterCase{"floor_tile_of_raised_ground", MeshShape::box,
                                 placed({0, 1.5f, 0}, {8, 1, 8}), 2.0f, false},
                      CasterCase{"crate_on_raised_ground", MeshShape::box,
                                 placed({0, 2.5f, 0}, {1, 1, 1}), 2.0f, true},
                      // Turned 45 degrees, a thin slab below the ground lifts one edge above it.
                      CasterCase{"turned_slab_whose_edge_rises", MeshShape::box,
                                 placed({0, -0.1f, 0}, {2, 0.2f, 2}, 45.0f), 0.0f, true},
                      // The capsule's unit form is 2 m tall: its top is a metre above its centre.
                      CasterCase{"capsule_reaching_out_of_the_ground", MeshShape::capsule,
                                 placed({0, -0.9f, 0}, {1, 1, 1}), 0.0f, true},
                      CasterCase{"plane_on_the_ground", MeshShape::plane,
                                 placed({0, 0, 0}, {40, 1, 40}), 0.0f, false},
                      CasterCase{"raised_panel", MeshShape::plane,
                                 placed({0, 3, 0}, {2, 1, 2}, 90.0f), 0.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app
