#include "game/tutorial/pilot_course.h"

#include <gtest/gtest.h>

#include "engine/platform/random.h"
#include "engine/scene/runtime.h"
#include "tests/game/temp_file.h"

namespace game {
namespace {

// Without a navigation mesh every drawn point is the centre it was drawn around, so the point
// handed out tells where it was drawn.
TEST(PilotCourse, KeepsItsPointUntilNearlyThereAndDrawsAFreshOneForTheNextFight) {
    engine::Runtime runtime(testing::isolatedRuntime());
    engine::Random random(1);
    pilotCourse course;
    const engine::Vec3 first{1.0f, 0.0f, 0.0f}, second{2.0f, 0.0f, 0.0f}, third{3.0f, 0.0f, 0.0f};
    EXPECT_EQ(course.fightingPoint(runtime.scene(), random, first, 50.0f), first)
        << "none held yet";
    EXPECT_EQ(course.fightingPoint(runtime.scene(), random, second, pilotCourse::wanderArrived),
              first)
        << "still on its way";
    EXPECT_EQ(course.fightingPoint(runtime.scene(), random, second, 1.9f), second) << "arrived";
    course.stopFighting();
    EXPECT_EQ(course.fightingPoint(runtime.scene(), random, third, 50.0f), third);
}

}  // namespace
}  // namespace game
