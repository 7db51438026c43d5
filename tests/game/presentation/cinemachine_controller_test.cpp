#include "game/presentation/cinemachine_controller.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/scene/scene.h"
#include "game/combat/targeting.h"
#include "game/core/game_manager.h"
#include "game/presentation/cine_guide.h"
#include "tests/game/presentation/camera_fixture.h"

namespace game {
namespace {

class CinemachineControllerTest : public testing::CameraFixture {
  protected:
    // A wall across the line from the player to the camera, its near face `distance` along it.
    engine::Object& wallBehind(float distance) {
        const engine::Vec3 from = player().transform().position();
        const engine::Vec3 toward = engine::normalized(eye() - from);
        engine::Object& wall = runtime.scene().createObject("wall");
        wall.transform().setPositionAndRotation(from + toward * (distance + 0.5f),
                                                engine::lookRotation(toward));
        wall.addComponent<engine::BoxCollider>().size = {20.0f, 20.0f, 1.0f};
        return wall;
    }
};

TEST_F(CinemachineControllerTest, TheHandOverPointsTheRigAtThePlayerAndPlacesTheGuideAhead) {
    EXPECT_EQ(gameManager::cineController.get(), controller);
    EXPECT_EQ(controller->playerReference.get(), &player());
    EXPECT_EQ(rig().follow.get(), &player());
    EXPECT_EQ(rig().lookAt.get(), turning->targetHead.get());
    ASSERT_TRUE(controller->lookDirection);
    EXPECT_EQ(controller->lookDirection->name(), "cinemachineLookAt");
    EXPECT_EQ(turning->cinemachineLookAt.get(), controller->lookDirection.get());
    const auto guides = runtime.scene().findAll<CineGuide>();
    ASSERT_EQ(guides.size(), 1u);
    // The player's forward (+Z) times 12, taken as a point.
    EXPECT_NEAR(guides[0]->transform().position().z, 12.0f, 1e-4f);

    const engine::Vec3 seen = player().transform().position() - eye();
    EXPECT_NEAR(engine::length(seen), controller->maxDistance, 1e-3f);
    EXPECT_GT(engine::dot(engine::normalized(seen), controller->transform().forward()), 0.9999f)
        << "the player sits on the view axis";
    EXPECT_GT(eye().y, player().transform().position().y) << "the camera looks down on it";
}

// A full second of targeting lowers the view by 20 degrees and the distance by 0.5, never
// below their limits; roaming raises them back the same way. The dead zone widens and the look
// point sinks while targeting, and both come back while roaming.
TEST_F(CinemachineControllerTest, ViewAndDistanceDriftBetweenTheirLimitsByTheFrameTime) {
    struct Case {
        const char* what;
        bool firing;
        float fov, distance;
        int frames;
        float wantFov, wantDistance, wantWidth, wantHeight, wantScreenY;
    };
    const Case cases[] = {
        {"half a second of targeting", true, 125.0f, 3.0f, 32, 115.0f, 2.75f, 0.3f, 0.1f, 0.34f},
        {"a second of targeting from the widest", true, 125.0f, 3.0f, 64, 115.0f, 2.5f, 0.3f, 0.1f,
         0.34f},
        {"a quarter second of targeting", true, 124.0f, 2.9f, 16, 119.0f, 2.775f, 0.27f, 0.1f,
         0.34f},
        {"a quarter second of roaming", false, 115.0f, 2.5f, 16, 120.0f, 2.625f, 0.02f, 0.01f,
         0.3f},
        {"a second of roaming from the narrowest", false, 115.0f, 2.5f, 64, 125.0f, 3.0f, 0.02f,
         0.01f, 0.3f},
    };
    fireAt({0.0f, 0.9f, 30.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.firing)
            fireAt({0.0f, 0.9f, 30.0f});
        else
            ceaseFire();
        rig().lens.fieldOfView = c.fov;
        rig().followStage.cameraDistance = c.distance;
        rig().aimStage = {0.5f, 0.32f, 0.02f, 0.05f};
        step(c.frames);
        EXPECT_EQ(steering->fireFlag(), c.firing);
        EXPECT_NEAR(rig().lens.fieldOfView, c.wantFov, 1e-3f);
        EXPECT_NEAR(rig().followStage.cameraDistance, c.wantDistance, 1e-4f);
        EXPECT_NEAR(rig().aimStage.deadZoneWidth, c.wantWidth, 1e-4f);
        EXPECT_NEAR(rig().aimStage.deadZoneHeight, c.wantHeight, 1e-4f);
        EXPECT_NEAR(rig().aimStage.screenY, c.wantScreenY, 1e-4f);
    }
}

// While targeting the look point races to the target at 20 units a second; while roaming it
// heads at 12 a second for the point ten units beyond the focus point, in the player's forward.
TEST_F(CinemachineControllerTest, TheLookPointRacesToTheTargetAndRoamsAheadOfThePlayer) {
    engine::Transform& look = controller->lookDirection->transform();
    const auto travelled = [&](int frames) {
        float path = 0.0f;
        for (int i = 0; i < frames; ++i) {
            const engine::Vec3 before = look.position();
            step();
            path += engine::distance(before, look.position());
        }
        return path;
    };
    const engine::Object& enemy = fireAt({30.0f, 0.9f, 30.0f});
    step();
    look.setPosition({-30.0f, 0.9f, 0.0f});
    const float before = engine::distance(look.position(), enemy.transform().position());
    EXPECT_NEAR(travelled(32), 10.0f, 1e-3f);
    EXPECT_NEAR(before - engine::distance(look.position(), enemy.transform().position()), 10.0f,
                1e-3f)
        << "straight at the target";

    ceaseFire();
    gameManager::nearestEnemy.reset();
    step();
    look.setPosition({-30.0f, 0.9f, 0.0f});
    EXPECT_NEAR(travelled(16), 3.0f, 1e-3f);
    step(64 * 5);
    const auto* aim = player().getComponent<targeting>();
    const engine::Vec3 ahead =
        aim->tempCamPos + controller->roamLookAhead * player().transform().forward();
    EXPECT_LT(engine::distance(look.position(), ahead), 0.2f) << "it settles there";
}

// The cast from the player toward the camera limits both distances to 0.2 short of what it
// hits, in both modes and at once; a wall between the two limits holds the camera in front of it
// without swinging between them.
TEST_F(CinemachineControllerTest, AWallBehindThePlayerPullsTheCameraInFrontOfIt) {
    const std::pair<float, float> walls[] = {{2.0f, 1.8f}, {2.6f, 2.4f}};
    for (const bool firing : {false, true}) {
        for (const auto& [distance, held] : walls) {
            SCOPED_TRACE(::testing::Message()
                         << (firing ? "targeting" : "roaming") << ", wall at " << distance);
            if (firing)
                fireAt({0.0f, 0.9f, 30.0f});
            else
                ceaseFire();
            rig().followStage.cameraDistance = firing ? 2.5f : 3.0f;
            step();
            engine::Object& wall = wallBehind(distance);
            for (int frame = 0; frame < 64; ++frame) {
                step();
                // The rig pitches a little as it closes in, so the cast meets the wall at a
                // slant.
                ASSERT_NEAR(rig().followStage.cameraDistance, held, 0.05f) << "frame " << frame;
                ASSERT_LT(engine::distance(eye(), player().transform().position()), distance);
            }
            runtime.scene().destroy(wall);
            step(64 * 2);
            EXPECT_NEAR(rig().followStage.cameraDistance, firing ? 2.5f : 3.0f, 1e-3f)
                << "it drifts back out once the wall is gone";
        }
    }
}

TEST_F(CinemachineControllerTest, ALaterPlayerTakesTheCameraOverButBringsNoSecondGuide) {
    engine::Object& late = makePlayer({5.0f, 0.9f, 0.0f});
    step();
    EXPECT_EQ(controller->playerReference.get(), &late);
    EXPECT_EQ(rig().follow.get(), &late);
    EXPECT_EQ(late.getComponent<CineTurning>()->cinemachineLookAt.get(),
              controller->lookDirection.get());
    EXPECT_EQ(runtime.scene().findAll<CineGuide>().size(), 1u) << "one guide per level";
}

}  // namespace
}  // namespace game
