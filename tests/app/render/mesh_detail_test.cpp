/*
 * Tests the choice between the fine, coarse and minimal forms of a mesh. The first half builds the
 * real meshes, measures how far a simpler outline strays from the fine one, and holds the gaps
 * declared by outlineGap against that. The second half places shapes before a camera and checks
 * which form meshDetailOnScreen picks for their size in pixels. The halves belong together: a
 * declared gap that is too small would let a visibly wrong outline through, and one too large
 * would waste vertices.
 */
#include "app/render/mesh_detail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>
#include <utility>
#include <vector>

#include "render/test_camera.h"

namespace app {
namespace {

using engine::MeshShape;

// How far a form reaches along `direction`.
float reach(const MeshGeometry& mesh, glm::vec3 direction) {
    // Starts below any real reach, so the first vertex replaces it; a mesh without vertices would
    // return this value.
    float most = -1e9f;
    for (const MeshVertex& v : mesh.vertices)
        most = std::max(most, glm::dot(v.position, direction));
    return most;
}

float gapAlong(const MeshGeometry& a, const MeshGeometry& b, glm::vec3 direction) {
    // Reach grows with the length of the direction, so it must be a unit vector for the gap to be
    // in mesh units.
    direction = glm::normalize(direction);
    return std::abs(reach(a, direction) - reach(b, direction));
}

// The largest gap between two convex forms' reach along any direction (for convex forms, how
// far apart their outlines can lie seen from anywhere): directions spread evenly over the
// sphere, then the best of them climbed to their peak.
float measuredOutlineGap(const MeshGeometry& a, const MeshGeometry& b) {
    constexpr int kDirections = 4000;
    std::vector<std::pair<float, glm::vec3>> sampled;
    for (int i = 0; i < kDirections; ++i) {
        // Equal steps in y cut a sphere into bands of equal area, which spreads the samples
        // evenly. The added 0.5 keeps y off the poles: it runs from 0.99975 to -0.99975, so ring
        // never reaches zero.
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / kDirections;
        const float ring = std::sqrt(1.0f - y * y);
        // Turning by the golden angle, about 137.5 degrees, from one sample to the next keeps them
        // from lining up in columns.
        const float angle =
            static_cast<float>(i) * std::numbers::pi_v<float> * (3.0f - std::sqrt(5.0f));
        const glm::vec3 direction{ring * std::cos(angle), y, ring * std::sin(angle)};
        sampled.emplace_back(gapAlong(a, b, direction), direction);
    }
    // Largest gap first, so the climb below starts from the most promising directions.
    std::sort(sampled.begin(), sampled.end(),
              [](const auto& l, const auto& r) { return l.first > r.first; });
    float gap = 0.0f;
    // Faceted forms have many separate peaks, and a climb can end on a lower one, so 40 starts are
    // tried. The index stays in range because kDirections is far larger.
    for (size_t k = 0; k < 40; ++k) {
        // This copies the pair, so the climb leaves the samples as they were.
        auto [best, direction] = sampled[k];
        // The step shrinks from 0.05 to just above 0.00001 in 24 rounds: wide moves find the
        // slope, small ones settle on the peak.
        for (float step = 0.05f; step > 1e-5f; step *= 0.7f) {
            for (glm::vec3 nudge :
                 {glm::vec3(step, 0, 0), glm::vec3(-step, 0, 0), glm::vec3(0, step, 0),
                  glm::vec3(0, -step, 0), glm::vec3(0, 0, step), glm::vec3(0, 0, -step)}) {
                // A nudge leaves the unit sphere, so the result is brought back onto it before it
                // can become the new direction.
                const glm::vec3 tried = glm::normalize(direction + nudge);
                const float g = gapAlong(a, b, tried);
                // Only a strict gain moves the direction, so best never falls below the sampled
                // value. Later nudges in the same round already start from the improved direction.
                if (g > best) {
                    best = g;
                    direction = tried;
                }
            }
        }
        gap = std::max(gap, best);
    }
    // A search over directions can miss the true peak but, rounding aside, cannot exceed it, so
    // this is a lower estimate of the gap.
    return gap;
}

// One simplified form to compare with the fine form of the same shape.
struct GapCase {
    MeshShape shape;
    MeshDetail detail;
};

class OutlineGapTest : public ::testing::TestWithParam<GapCase> {};

// The thresholds rest on these gaps: each must hold the form's true gap, and not by so much
// that shapes are drawn finer than they need.
TEST_P(OutlineGapTest, BoundsTheFormsGapFromTheFineFormClosely) {
    const GapCase& c = GetParam();
    const float measured =
        measuredOutlineGap(buildMesh(c.shape, MeshDetail::fine), buildMesh(c.shape, c.detail));
    EXPECT_LE(measured, outlineGap(c.shape, c.detail)) << meshShapeName(c.shape);
    // After a change to a mesh's vertices, the declared gap must be set again to lie less than
    // 0.002 above the measured one.
    EXPECT_GT(measured, outlineGap(c.shape, c.detail) - 0.002f) << meshShapeName(c.shape);
}

INSTANTIATE_TEST_SUITE_P(RoundForms, OutlineGapTest,
                         ::testing::Values(GapCase{MeshShape::sphere, MeshDetail::coarse},
                                           GapCase{MeshShape::sphere, MeshDetail::minimal},
                                           GapCase{MeshShape::capsule, MeshDetail::coarse},
                                           GapCase{MeshShape::capsule, MeshDetail::minimal},
                                           GapCase{MeshShape::cylinder, MeshDetail::coarse},
                                           GapCase{MeshShape::cylinder, MeshDetail::minimal}));

TEST(OutlineGap, IsNoneForTheFineFormAndForShapesThatAreNotRound) {
    EXPECT_EQ(outlineGap(MeshShape::sphere, MeshDetail::fine), 0.0f);
    // Flat-sided shapes have no gap in any form, which fits box_far below: the box expects the
    // fine form even at 200 m.
    EXPECT_EQ(outlineGap(MeshShape::box, MeshDetail::minimal), 0.0f);
    EXPECT_EQ(outlineGap(MeshShape::plane, MeshDetail::coarse), 0.0f);
}

// One shape before the camera and the form it should get. Shapes behind the camera or around it
// have no sensible size on screen, and those cases expect the fine form.
struct DetailCase {
    const char* name;
    MeshShape shape;
    // For a cylinder the width counts and the length does not: thin_barrel is 5 pixels wide but 62
    // long at 5 m, and still expects the minimal form.
    glm::vec3 size;      // metres
    glm::vec3 position;  // the camera stands at the origin looking along +z
    float fieldOfView;   // vertical, degrees; the view is 16:9
    float viewportHeight;
    MeshDetail expected;
};

class MeshDetailOnScreenTest : public ::testing::TestWithParam<DetailCase> {};

// Worked example: at 60 degrees and 720 pixels, one metre at distance d covers 623.5 / d pixels,
// so a 0.4 m head at 30 m covers 8.3. The coarse gap is 0.085 * 8.3 = 0.7 pixels and passes; the
// minimal gap is 0.21 * 8.3 = 1.7 and does not. At 360 pixels the minimal gap halves to 0.87 and
// passes, while at 1080 the coarse one grows to 1.06 and the fine form is needed.
TEST_P(MeshDetailOnScreenTest, PicksTheLeastFormThatKeepsWithinAPixel) {
    const DetailCase& c = GetParam();
    const CameraView camera = testing::cameraView(glm::vec3(0.0f), glm::quat(1, 0, 0, 0),
                                                  c.fieldOfView, 16.0f / 9.0f, 0.1f, 500.0f);
    // Dividing by the unit mesh's extent turns a size in metres into a scale factor, so the cases
    // need not know how large the unit mesh is.
    const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), c.position),
                                       c.size / engine::unitExtent(c.shape));
    EXPECT_EQ(meshDetailOnScreen(c.shape, model, camera.projection * camera.view, c.viewportHeight),
              c.expected)
        << c.name;
}

// A 0.4 m sphere (a head) at 60 degrees on 720 pixels is 26 pixels across at 10 m, 8 at 30 m
// and 3 at 80 m; the coarse form's outline lies within 0.085 of the size from the fine one's,
// the minimal form's within 0.21.
INSTANTIATE_TEST_SUITE_P(
    Sizes, MeshDetailOnScreenTest,
    ::testing::Values(
        DetailCase{
            "head_near", MeshShape::sphere, glm::vec3(0.4f), {0, 0, 10}, 60, 720, MeshDetail::fine},
        DetailCase{"head_farther",
                   MeshShape::sphere,
                   glm::vec3(0.4f),
                   {0, 0, 30},
                   60,
                   720,
                   MeshDetail::coarse},
        DetailCase{"head_far",
                   MeshShape::sphere,
                   glm::vec3(0.4f),
                   {0, 0, 80},
                   60,
                   720,
                   MeshDetail::minimal},
        DetailCase{"narrow_view_enlarges",
                   MeshShape::sphere,
                   glm::vec3(0.4f),
                   {0, 0, 30},
                   30,
                   720,
                   MeshDetail::fine},
        DetailCase{"half_resolution",
                   MeshShape::sphere,
                   glm::vec3(0.4f),
                   {0, 0, 30},
                   60,
                   360,
                   MeshDetail::minimal},
        DetailCase{"taller_window",
                   MeshShape::sphere,
                   glm::vec3(0.4f),
                   {0, 0, 30},
                   60,
                   1080,
                   MeshDetail::fine},
        DetailCase{"flattened_sphere_by_its_widest_axis",
                   MeshShape::sphere,
                   {1.0f, 0.1f, 0.1f},
                   {0, 0, 30},
                   60,
                   720,
                   MeshDetail::fine},
        // A wide view draws things near its corners longer: 3.6 pixels ahead, 7.9 there.
        DetailCase{"ahead_in_a_wide_view",
                   MeshShape::sphere,
                   glm::vec3(0.4f),
                   {0, 0, 40},
                   90,
                   720,
                   MeshDetail::minimal},
        DetailCase{"corner_of_a_wide_view",
                   MeshShape::sphere,
                   glm::vec3(0.4f),
                   {0.95f * 40.0f * 16.0f / 9.0f, 0.95f * 40.0f, 40},
                   90,
                   720,
                   MeshDetail::coarse},
        // A gun barrel's forms differ across it only: its length does not count.
        DetailCase{"thin_barrel",
                   MeshShape::cylinder,
                   {0.04f, 0.5f, 0.04f},
                   {0, 0, 5},
                   60,
                   720,
                   MeshDetail::minimal},
        DetailCase{"wide_mortar",
                   MeshShape::cylinder,
                   {0.4f, 0.8f, 0.4f},
                   {0, 0, 10},
                   60,
                   720,
                   MeshDetail::fine},
        DetailCase{"trunk_near",
                   MeshShape::capsule,
                   {0.5f, 1.0f, 0.5f},
                   {0, 0, 20},
                   60,
                   720,
                   MeshDetail::fine},
        DetailCase{"trunk_far",
                   MeshShape::capsule,
                   {0.5f, 1.0f, 0.5f},
                   {0, 0, 40},
                   60,
                   720,
                   MeshDetail::coarse},
        DetailCase{
            "box_far", MeshShape::box, glm::vec3(0.4f), {0, 0, 200}, 60, 720, MeshDetail::fine},
        DetailCase{"behind_the_camera",
                   MeshShape::sphere,
                   glm::vec3(0.4f),
                   {0, 0, -80},
                   60,
                   720,
                   MeshDetail::fine},
        DetailCase{"around_the_camera",
                   MeshShape::sphere,
                   glm::vec3(0.4f),
                   {0, 0, 0.1f},
                   60,
                   720,
                   MeshDetail::fine}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app
