/*
 * Checks how a virtual camera rig places the real camera. The rig holds the follow target, the
 * look target and the lens, and the driver on the main camera picks a rig and writes its pose and
 * lens when updated by hand. Tests move the targets, update the driver and then project the
 * targets back through the real camera, so the framing is judged by what the screen would show.
 * Changes to a rig or target have no effect on the camera until the next manual update.
 */
#include "engine/camera/virtual_camera.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_rig_driver.h"
#include "engine/scene/runtime.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A level camera: the rig follows the player and looks at a point ahead of it; the driver on
// the main camera is updated by hand.
class VirtualCameraTest : public ::testing::Test {
  protected:
    Runtime runtime;
    Scene& scene = runtime.scene();
    Object& player = scene.createObject("player");
    Object& target = scene.createObject("Target");
    Object& rigObject = scene.createObject("virtual camera");
    VirtualCamera& rig = rigObject.addComponent<VirtualCamera>();
    Object& mainObject = scene.createObject("Main Camera");
    Camera& camera = mainObject.addComponent<Camera>();
    CameraRigDriver& driver = mainObject.addComponent<CameraRigDriver>();

    void SetUp() override {
        rig.follow = player;
        rig.lookAt = target;
        rig.lens.fieldOfView = 120.0f;
        rig.followStage.cameraDistance = 3.0f;
        // Screen positions are fractions from the top left, so 0.3 puts the look point above the
        // middle of the picture.
        rig.aimStage.screenY = 0.3f;
        camera.setPixelSize({1280.0f, 720.0f});
    }

    // Where the camera shows a world point, as screen fractions from the top left.
    Vec2 seen(Vec3 world) const {
        // Screen points count y up from the bottom, so it is turned over here: a pixel y of 504
        // gives 1 - 504/720 = 0.3.
        const Vec3 pixel = camera.worldToScreenPoint(world);
        return {pixel.x / 1280.0f, 1.0f - pixel.y / 720.0f};
    }
};

TEST_F(VirtualCameraTest, PlacesTheCameraAtTheDistanceWithTheLookPointAtTheScreenPosition) {
    struct Case {
        Vec3 follow;
        Vec3 look;
        float screenX;
        float screenY;
        float distance;
        float fov;
    };
    // The cases run through one rig without a reset, so each update must reach its framing from
    // the pose the last case left.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 5}, 0.5f, 0.3f, 3.0f, 120.0f},     // the level camera's values
        {{4, 1, -2}, {9, 1, -2}, 0.5f, 0.34f, 2.5f, 125.0f},  // looking along +X
        {{0, 0, 0}, {-3, 0, -4}, 0.6f, 0.3f, 3.0f, 115.0f},   // off centre, looking back
        {{0, 0, 0}, {0, 2, 6}, 0.5f, 0.5f, 4.0f, 60.0f},      // look point above the follow point
        {{1, 0, 1}, {1, 0, 9}, 0.45f, 0.2f, 0.0f, 70.0f},     // no distance: aim only
    };
    for (const Case& c : cases) {
        player.transform().setPosition(c.follow);
        target.transform().setPosition(c.look);
        rig.aimStage.screenX = c.screenX;
        rig.aimStage.screenY = c.screenY;
        rig.followStage.cameraDistance = c.distance;
        rig.lens.fieldOfView = c.fov;
        driver.manualUpdate();
        // Together the checks pin the pose down: the distance to the follow point, that point in
        // the centre of the screen, the look point at its asked position, and no roll.
        const Vec3 at = mainObject.transform().position();
        EXPECT_NEAR(distance(at, c.follow), c.distance, 1e-4f);
        EXPECT_FLOAT_EQ(camera.fieldOfView, c.fov);
        const Vec2 look = seen(c.look);
        EXPECT_NEAR(look.x, c.screenX, 1e-4f);
        EXPECT_NEAR(look.y, c.screenY, 1e-4f);
        // At distance 0 the camera sits on the follow point, which then has no depth and cannot be
        // projected.
        if (c.distance > 0.0f) {
            const Vec2 follow = seen(c.follow);  // the follow point stays on the view axis
            EXPECT_NEAR(follow.x, 0.5f, 1e-4f);
            EXPECT_NEAR(follow.y, 0.5f, 1e-4f);
        }
        EXPECT_NEAR(mainObject.transform().right().y, 0.0f, 1e-5f);  // never rolled
    }
}

TEST_F(VirtualCameraTest, FramingTheLookPointHighPutsTheCameraBehindAndAbove) {
    target.transform().setPosition({0.0f, 0.0f, 5.0f});
    driver.manualUpdate();
    const Vec3 at = mainObject.transform().position();
    // Both targets are at height 0 and the look point is the farther one. To show it higher on the
    // screen than the follow point, the camera must look down from above.
    EXPECT_GT(at.y, 1.0f);
    EXPECT_LT(at.z, 0.0f);
    EXPECT_NEAR(at.x, 0.0f, 1e-4f);
}

TEST_F(VirtualCameraTest, TheCameraTurnsOnlyOnceTheLookPointLeavesTheDeadZone) {
    target.transform().setPosition({0.0f, 0.0f, 5.0f});
    driver.manualUpdate();
    // Set only after the first update, so that the look point starts exactly at (0.5, 0.3). The
    // zone then reaches from 0.4 to 0.6 across and from 0.25 to 0.35 down.
    rig.aimStage.deadZoneWidth = 0.2f;
    rig.aimStage.deadZoneHeight = 0.1f;
    const Quat settled = mainObject.transform().rotation();

    target.transform().setPosition({0.4f, 0.0f, 5.0f});  // a little to the right: inside
    driver.manualUpdate();
    EXPECT_LT(angleBetween(mainObject.transform().rotation(), settled), 1e-3f);
    EXPECT_GT(seen(target.transform().position()).x, 0.5f);

    // Both targets move by 1 from their starting places, so the offset between them is the same as
    // at first. The camera moves along with the player and has no reason to turn.
    player.transform().setPosition({0.0f, 0.0f, 1.0f});  // the camera still follows
    target.transform().setPosition({0.0f, 0.0f, 6.0f});
    driver.manualUpdate();
    EXPECT_NEAR(distance(mainObject.transform().position(), player.transform().position()), 3.0f,
                1e-4f);
    EXPECT_LT(angleBetween(mainObject.transform().rotation(), settled), 1e-3f);

    target.transform().setPosition({6.0f, 0.0f, 6.0f});  // far right: out, back onto the edge
    driver.manualUpdate();
    const Vec2 edge = seen(target.transform().position());
    // The camera turns just far enough to bring the point back to the zone's right edge, 0.5 + 0.2
    // / 2 = 0.6, and not to the centre. Vertically it may rest anywhere within half the zone's
    // height, 0.05.
    EXPECT_NEAR(edge.x, 0.6f, 1e-4f);
    EXPECT_NEAR(edge.y, 0.3f, 0.05f + 1e-4f);
    EXPECT_GT(angleBetween(mainObject.transform().rotation(), settled), 1.0f);
}

TEST_F(VirtualCameraTest, TheDriverShowsTheLiveRigWithTheHighestPriorityOnlyWhenUpdated) {
    Object& otherObject = scene.createObject("close-up");
    VirtualCamera& other = otherObject.addComponent<VirtualCamera>();
    otherObject.transform().setPosition({0.0f, 10.0f, 0.0f});
    // The fixture's rig keeps its default priority, which lies between this 5 and the 20 set
    // later, so the choice flips without touching that rig.
    other.priority = 5;
    target.transform().setPosition({0.0f, 0.0f, 5.0f});

    driver.manualUpdate();
    EXPECT_EQ(driver.shown(), &rig);
    const Vec3 placed = mainObject.transform().position();
    player.transform().setPosition({3.0f, 0.0f, 0.0f});
    for (int i = 0; i < 5; ++i)
        runtime.step(0.02);  // nothing moves the camera but the hand update
    EXPECT_TRUE(approxEqual(mainObject.transform().position(), placed));

    other.priority = 20;
    driver.manualUpdate();
    EXPECT_EQ(driver.shown(), &other);
    // This rig has neither a follow nor a look target, so the camera takes the position of the
    // rig's own object.
    EXPECT_TRUE(approxEqual(mainObject.transform().position(), {0.0f, 10.0f, 0.0f}));
    other.setEnabled(false);
    driver.manualUpdate();
    EXPECT_EQ(driver.shown(), &rig);
}

TEST_F(VirtualCameraTest, ALookPointOnTheFollowPointLeavesTheRotationAlone) {
    // With both points in one place there is no direction to look along. The camera and the rig
    // get the same rotation beforehand, so the kept rotation is known, and the follow distance of
    // 3 must still hold.
    mainObject.transform().setRotation(euler(40.0f, 10.0f, 0.0f));
    rigObject.transform().setRotation(euler(40.0f, 10.0f, 0.0f));
    target.transform().setPosition(player.transform().position());
    driver.manualUpdate();
    EXPECT_LT(angleBetween(mainObject.transform().rotation(), euler(40.0f, 10.0f, 0.0f)), 1e-3f);
    EXPECT_NEAR(distance(mainObject.transform().position(), Vec3{0.0f}), 3.0f, 1e-4f);
}

TEST_F(VirtualCameraTest, ADriverWithoutACameraIsRefused) {
    Object& bare = scene.createObject("bare");
    // Adding the driver to an object without a camera is allowed; the error comes at the first
    // update.
    auto& lonely = bare.addComponent<CameraRigDriver>();
    EXPECT_THROW(lonely.manualUpdate(), std::logic_error);
}

}  // namespace
}  // namespace engine
