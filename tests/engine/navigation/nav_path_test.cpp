/*
 * Checks findStraightPath against the two-block level: the corners it returns must lead round the
 * wall, a goal on top of the platform must still give a path along the floor, and a start or goal
 * far from the mesh must give an empty one. The tests share one mesh, built on first use.
 */
#include "engine/navigation/nav_path.h"

#include "engine/navigation/nav_mesh.h"
#include "nav_test_level.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using namespace navtest;

const NavMesh& level() {
    static const NavMesh mesh = NavMesh::build(twoBlocksWithWall(), NavBuildSettings{});
    return mesh;
}

TEST(NavPath, GoesRoundTheWallThroughItsGapAndEndsAtTheGoal) {
    const Vec3 from{-6.0f, 0.0f, 15.0f};
    const Vec3 to{-6.0f, 0.0f, 25.0f};
    const std::vector<Vec3> path = findStraightPath(level(), from, to, 2.0f);
    ASSERT_GE(path.size(), 3u) << "a straight line would cross the wall";
    EXPECT_LT(glm::distance(path.front(), from), 0.5f);
    EXPECT_LT(glm::distance(path.back(), to), 0.5f);
    bool throughTheGap = false;
    // With the wall ending at x = 6 on z = 20, a corner counts when x > 5.5 and z lies between 18
    // and 22.
    for (const Vec3& corner : path)
        throughTheGap |= corner.x > kWallEndX - 0.5f && std::abs(corner.z - kWallZ) < 2.0f;
    EXPECT_TRUE(throughTheGap) << "the way turns at the wall's open end";
}

TEST(NavPath, AGoalOnThePlatformEndsAsNearAsTheFloorGetsAndOffTheMeshGivesNothing) {
    const std::vector<Vec3> partial =
        findStraightPath(level(), {0.0f, 0.0f, -8.0f}, kPlatformTopCenter, 4.0f);
    ASSERT_FALSE(partial.empty());
    EXPECT_LT(partial.back().y, 1.0f) << "no agent climbs the platform";
    EXPECT_LT(glm::distance(partial.back(), kPlatformTopCenter), 5.0f);

    // z = 80 is 50 m past the level's edge at z = 30; one such end, goal or start, is enough.
    EXPECT_TRUE(findStraightPath(level(), {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 80.0f}, 2.0f).empty());
    EXPECT_TRUE(findStraightPath(level(), {0.0f, 0.0f, 80.0f}, {0.0f, 0.0f, 0.0f}, 2.0f).empty());
}

}  // namespace
}  // namespace engine
