/*
 * Checks which things in a RenderList get a glow halo from addGlowHalos, and the halo's place,
 * size, hue and strength. Halos arrive as particles in an output vector, shapes before loose
 * particles in the mixed list tested here.
 */
#include "app/render/glow_halos.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace app {
namespace {

TEST(GlowHalos, OnlyEmissiveShapesAndParticlesGlow) {
    RenderList list;
    MeshInstance dull;
    MeshInstance lamp;
    lamp.model =
        glm::scale(glm::translate(glm::mat4(1.0f), {1, 2, 3}), glm::vec3(0.5f, 2.0f, 0.5f));
    lamp.emissive = {4.0f, 2.0f, 0.0f, 0.0f};
    // The first box keeps its default emissive and must yield no halo, so halos[0] belongs to the
    // lamp.
    list.of(engine::MeshShape::box) = {dull, lamp};
    list.particles.push_back({{5, 5, 5}, 0.2f, {0.2f, 0.4f, 1.0f, 1.0f}});

    std::vector<ParticleInstance> halos;
    addGlowHalos(list, 1.0f, halos);
    ASSERT_EQ(halos.size(), 2u);
    EXPECT_EQ(halos[0].position, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(halos[0].size, 2.0f * 2.2f) << "sized by the shape's largest side";
    // Dividing emissive 4, 2, 0 by its largest channel gives 1, 0.5, 0: hue without brightness.
    EXPECT_FLOAT_EQ(halos[0].colour.r, 1.0f) << "the emissive hue at full strength";
    EXPECT_FLOAT_EQ(halos[0].colour.g, 0.5f);
    EXPECT_GT(halos[0].colour.a, 0.0f);
    EXPECT_EQ(halos[1].position, glm::vec3(5, 5, 5));
    EXPECT_GT(halos[1].size, 0.2f);
}

TEST(GlowHalos, IntensityScalesTheGlowAndZeroTurnsItOff) {
    RenderList list;
    list.particles.push_back({{0, 0, 0}, 1.0f, {1, 1, 1, 1}});
    std::vector<ParticleInstance> strong, weak, none;
    addGlowHalos(list, 1.0f, strong);
    addGlowHalos(list, 0.5f, weak);
    addGlowHalos(list, 0.0f, none);
    ASSERT_EQ(strong.size(), 1u);
    ASSERT_EQ(weak.size(), 1u);
    EXPECT_FLOAT_EQ(weak[0].colour.a, strong[0].colour.a * 0.5f);
    // At zero intensity no halo is added at all, rather than one with zero alpha.
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace app
