#include "engine/navigation/nav_mesh.h"

#include "expect_error.h"
#include "nav_test_level.h"

#include <glm/gtx/quaternion.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

using namespace navtest;

class NavMeshOverTwoBlocks : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        mesh_ = new NavMesh(NavMesh::build(twoBlocksWithWall(), NavBuildSettings{}));
    }
    static void TearDownTestSuite() {
        delete mesh_;
        mesh_ = nullptr;
    }
    static const NavMesh& mesh() { return *mesh_; }

  private:
    static NavMesh* mesh_;
};

NavMesh* NavMeshOverTwoBlocks::mesh_ = nullptr;

struct SampleCase {
    const char* what;
    Vec3 point;
    float maxDistance;
    std::optional<Vec3> expected;  // nearest mesh point, within kTolerance
};

// The mesh keeps the agent radius (0.5) from walls and edges; voxels are 0.3 wide. Heights
// follow the surface closely: a floor must not float a voxel above its geometry.
constexpr float kTolerance = 0.35f;
constexpr float kHeightTolerance = 0.02f;

TEST_F(NavMeshOverTwoBlocks, SamplesTheNearestPointWithinReach) {
    const SampleCase cases[] = {
        {"above the first floor", {0.0f, 0.5f, 0.0f}, 1.0f, Vec3{0.0f, 0.0f, 0.0f}},
        {"above the second floor", {-3.0f, 0.9f, 25.0f}, 1.0f, Vec3{-3.0f, 0.0f, 25.0f}},
        {"too high above the floor", {0.0f, 1.5f, 0.0f}, 1.0f, std::nullopt},
        {"below the floor slab", {0.0f, -1.6f, 0.0f}, 1.0f, std::nullopt},
        {"beside the level, outside reach", {10.8f, 0.0f, 0.0f}, 1.0f, std::nullopt},
        {"beside the level, within a larger reach",
         {10.8f, 0.0f, 0.0f},
         2.0f,
         Vec3{9.5f, 0.0f, 0.0f}},
        {"inside the wall", {0.0f, 0.5f, kWallZ}, 1.0f, std::nullopt},
        {"in the gap of the wall", {8.0f, 0.3f, kWallZ}, 1.0f, Vec3{8.0f, 0.0f, kWallZ}},
        {"on the floor under the platform", {-6.0f, 0.5f, 4.0f}, 1.0f, std::nullopt},
        {"on the platform", kPlatformTopCenter + Vec3{0.0f, 0.5f, 0.0f}, 1.0f, kPlatformTopCenter},
        {"a hair above the surface", {2.0f, 0.01f, 2.0f}, 0.02f, Vec3{2.0f, 0.0f, 2.0f}},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<NavMeshHit> hit = mesh().samplePosition(c.point, c.maxDistance);
        ASSERT_EQ(hit.has_value(), c.expected.has_value());
        if (!hit) continue;
        EXPECT_NE(hit->polygon, 0u);
        EXPECT_NEAR(hit->position.x, c.expected->x, kTolerance);
        EXPECT_NEAR(hit->position.y, c.expected->y, kHeightTolerance);
        EXPECT_NEAR(hit->position.z, c.expected->z, kTolerance);
        EXPECT_NEAR(hit->distance, distance(hit->position, c.point), 1e-4f);
        EXPECT_LE(hit->distance, c.maxDistance + 1e-4f);
    }
}

TEST_F(NavMeshOverTwoBlocks, ReachIsASphereNotABox) {
    const std::optional<NavMeshHit> edge = mesh().samplePosition({12.0f, 0.0f, 0.0f}, 3.0f);
    ASSERT_TRUE(edge.has_value());
    // 0.8 m out and 0.8 m up from the edge: inside a 1 m box, outside a 1 m sphere.
    const Vec3 corner = edge->position + Vec3{0.8f, 0.8f, 0.0f};
    EXPECT_FALSE(mesh().samplePosition(corner, 1.0f).has_value());
    EXPECT_TRUE(mesh().samplePosition(corner, 1.2f).has_value());
}

TEST_F(NavMeshOverTwoBlocks, RejectsBadSampleInput) {
    const float nan = std::nanf("");
    EXPECT_THROW(mesh().samplePosition({0.0f, nan, 0.0f}, 1.0f), std::invalid_argument);
    EXPECT_THROW(mesh().samplePosition({0.0f, 0.0f, 0.0f}, -1.0f), std::invalid_argument);
    EXPECT_THROW(mesh().samplePosition({0.0f, 0.0f, 0.0f}, nan), std::invalid_argument);
}

TEST_F(NavMeshOverTwoBlocks, CoversBothBlocksButNotTheWall) {
    EXPECT_GT(mesh().polygonCount(), 0);
    EXPECT_EQ(mesh().bounds().min.z, -10.0f);
    EXPECT_EQ(mesh().bounds().max.z, 30.0f);
}

// Expects the build to throw E naming `words`.
template <typename E>
void expectBuildError(const NavGeometry& geometry, const NavBuildSettings& settings,
                      const char* words) {
    expectError<E>([&] { (void)NavMesh::build(geometry, settings); }, {words});
}

TEST(NavMeshBuild, ReportsWhatIsWrong) {
    NavGeometry floor;
    floor.addBox({0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    NavGeometry wallOnly;  // vertical faces only
    wallOnly.addTriangle({0, 0, 0}, {0, 3, 0}, {0, 0, 3});
    wallOnly.addTriangle({0, 3, 3}, {0, 0, 3}, {0, 3, 0});

    NavBuildSettings zeroCell;
    zeroCell.cellSize = 0.0f;
    NavBuildSettings steep;
    steep.agentMaxSlope = 90.0f;
    NavBuildSettings flat;
    flat.agentHeight = 0.3f;
    NavBuildSettings tiny;
    tiny.cellSize = 0.001f;

    expectBuildError<std::invalid_argument>(NavGeometry{}, {}, "no geometry");
    expectBuildError<std::invalid_argument>(floor, zeroCell, "cellSize");
    expectBuildError<std::invalid_argument>(floor, steep, "agentMaxSlope");
    expectBuildError<std::invalid_argument>(floor, flat, "agentHeight");
    expectBuildError<std::invalid_argument>(floor, tiny, "larger cellSize");
    expectBuildError<std::runtime_error>(wallOnly, {}, "no walkable surface");
}

TEST(NavMeshBuild, FollowsTheWindingOfMirroredAndUpsideDownGeometry) {
    // A floor placed with a mirroring transform is still walkable on top ...
    NavGeometry mirrored;
    mirrored.addBox(glm::scale(Mat4{1.0f}, Vec3{-1.0f, 1.0f, 1.0f}), {0.0f, -0.5f, 0.0f},
                    {10.0f, 1.0f, 10.0f});
    const NavMesh mesh = NavMesh::build(mirrored, {});
    EXPECT_TRUE(mesh.samplePosition({0.0f, 0.2f, 0.0f}, 0.5f).has_value());

    // ... while a single triangle facing down gives nothing to walk on.
    NavGeometry facingDown;
    facingDown.addTriangle({-5, 0, -5}, {5, 0, -5}, {-5, 0, 5});
    expectBuildError<std::runtime_error>(facingDown, {}, "no walkable surface");
}

TEST(NavMeshBuild, TurnedAndTiltedBoxesAreSolidWithWalkableTops) {
    NavGeometry g;
    g.addBox({0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    // A block turned 30 degrees about the vertical, standing on the floor.
    const Mat4 turned = glm::toMat4(euler(0.0f, 30.0f, 0.0f));
    g.addBox(turned, {0.0f, 1.5f, 0.0f}, {6.0f, 3.0f, 6.0f});
    // A slab tilted 20 degrees about x, 4 m above the floor (a ramp with nothing under it).
    const Mat4 tilted =
        glm::translate(Mat4{1.0f}, Vec3{12.0f, 4.0f, 0.0f}) * glm::toMat4(euler(20.0f, 0.0f, 0.0f));
    g.addBox(tilted, {0.0f, 0.0f, 0.0f}, {6.0f, 0.5f, 8.0f});
    const NavMesh mesh = NavMesh::build(g, {});

    EXPECT_FALSE(mesh.samplePosition({0.0f, 0.5f, 0.0f}, 1.0f).has_value()) << "inside the block";
    const auto top = mesh.samplePosition({0.0f, 3.3f, 0.0f}, 0.5f);
    ASSERT_TRUE(top.has_value());
    EXPECT_NEAR(top->position.y, 3.0f, 0.05f);

    // The tilted slab's top face: y = 4 + 0.25 / cos(20 deg) - z tan(20 deg).
    const auto ramp = mesh.samplePosition({12.0f, 4.6f, 0.0f}, 0.5f);
    ASSERT_TRUE(ramp.has_value());
    const float slope = std::tan(glm::radians(20.0f));
    const float face = 4.0f + 0.25f / std::cos(glm::radians(20.0f)) - ramp->position.z * slope;
    // Recast keeps the highest voxel top a slope reaches in a cell: up to one cell height
    // plus half a cell's rise above the face.
    EXPECT_GE(ramp->position.y, face - 0.02f);
    EXPECT_LE(ramp->position.y, face + 0.2f + 0.15f * slope);
    // The floor under the slab has 3.5 m of headroom and stays walkable.
    EXPECT_TRUE(mesh.samplePosition({12.0f, 0.3f, 0.0f}, 0.5f).has_value());
}

TEST(NavGeometry, RejectsMalformedMeshes) {
    const Vec3 vertices[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    const int partial[] = {0, 1};
    const int outOfRange[] = {0, 1, 3};
    NavGeometry g;
    EXPECT_THROW(g.addMesh(vertices, partial), std::invalid_argument);
    EXPECT_THROW(g.addMesh(vertices, outOfRange), std::invalid_argument);
    EXPECT_TRUE(g.empty());
}

}  // namespace
}  // namespace engine
