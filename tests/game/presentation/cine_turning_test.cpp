/*
 * Checks the guide object that CineTurning keeps on the player: where it stands, and how fast it
 * turns toward the look point. CameraFixture has already stepped the scene past the player's first
 * frames, so holding fire counts as targeting from the start.
 */
#include "game/presentation/cine_turning.h"

#include <gtest/gtest.h>

#include <glm/trigonometric.hpp>

#include "tests/game/presentation/camera_fixture.h"

namespace game {
namespace {

class CineTurningTest : public testing::CameraFixture {
  protected:
    engine::Transform& body() { return turning->turningBody->transform(); }
    // Measured from +Z toward +X: the identity rotation gives 0 and facing +X gives 90.
    float headingDegrees() {
        const engine::Vec3 f = body().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

TEST_F(CineTurningTest, TheGuideStaysOnThePlayerWithItsTargetFiveUnitsAhead) {
    EXPECT_EQ(turning->turningBody->name(), "PlayerTurnGuide");
    EXPECT_EQ(turning->targetHead->name(), "Target");
    EXPECT_EQ(turning->targetHead->transform().parent(), &body());
    player().transform().setPosition({4.0f, 0.9f, -3.0f});
    step();
    EXPECT_TRUE(engine::approxEqual(body().position(), player().transform().position()));
    EXPECT_NEAR(engine::distance(turning->targetHead->transform().position(), body().position()),
                CineTurning::headDistance, 1e-4f);
    EXPECT_NEAR(body().forward().y, 0.0f, 1e-5f) << "it turns flat on the ground";
}

// Toward a look point square to the side: 8 radians a second while targeting, 3 while roaming,
// and no further than the look point.
TEST_F(CineTurningTest, TheGuideTurnsTowardTheLookPointFasterWhileTargeting) {
    engine::Object& aside = runtime.scene().createObject("aside");
    turning->cinemachineLookAt = &aside;
    const engine::Vec3 at = player().transform().position();
    // Roaming has to come first, since fireAt leaves the button held and the enemy published.
    for (const bool firing : {false, true}) {
        SCOPED_TRACE(firing ? "targeting" : "roaming");
        // The enemy stands straight ahead at heading 0, so a turn to 90 shows that the guide
        // follows the look point and not the enemy.
        if (firing) fireAt(at + engine::Vec3{0.0f, 0.0f, 20.0f});
        body().setRotation(engine::kIdentity);
        aside.transform().setPosition(at + engine::Vec3{10.0f, 0.0f, 0.0f});
        // Eight frames of 1/64 s are 0.125 s: 0.375 radians or about 21.5 degrees roaming, 1
        // radian or about 57.3 targeting.
        step(8);
        const float perSecond = firing ? 8.0f : 3.0f;
        EXPECT_NEAR(headingDegrees(), glm::degrees(perSecond * 8.0f / 64.0f), 0.01f);
        // Another second is more than either speed needs for the rest, so the heading must stop at
        // 90.
        step(64);
        EXPECT_NEAR(headingDegrees(), 90.0f, 0.01f);
    }
}

}  // namespace
}  // namespace game
