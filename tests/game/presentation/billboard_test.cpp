/*
 * Places a camera and a root object, steps one frame, and checks where a Billboard nested below
 * the root ends up and which way it faces.
 */
#include "game/presentation/billboard.h"

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"

namespace game {
namespace {

TEST(BillboardTest, StandsOneUnitFromTheRootTowardTheCameraAtHalfItsHeightFacingAway) {
    engine::Runtime runtime;
    engine::Object& eye = runtime.scene().createObject("eye");
    eye.setTag(std::string(engine::kMainCameraTag));
    eye.addComponent<engine::Camera>();
    engine::Object& drop = runtime.scene().createObject("drop");
    // The billboard sits two levels down, so a position measured from its direct parent instead of
    // the root would need "holder" to stand in for "drop".
    engine::Object& tag = drop.createChild("holder").createChild("tag");
    tag.addComponent<Billboard>();

    struct placement {
        engine::Vec3 camera;
        engine::Vec3 root;
        engine::Vec3 expected;
    };
    // In the second case the camera is 3 and 4 units away along x and z, a flat distance of 5. One
    // unit that way adds 0.6 and 0.8 to the root, and its height 0.6 is halved to 0.3.
    const placement cases[] = {
        {{0.0f, 5.0f, -10.0f}, {0.0f, 2.0f, 0.0f}, {0.0f, 1.0f, -1.0f}},
        {{13.0f, -3.0f, 4.0f}, {10.0f, 0.6f, 0.0f}, {10.6f, 0.3f, 0.8f}},
        // Straight above: no way toward the camera, so on the root.
        {{1.0f, 9.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, {1.0f, 0.5f, 1.0f}},
    };
    for (const placement& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.camera));
        eye.transform().setPosition(c.camera);
        drop.transform().setPosition(c.root);
        runtime.step(0.02);
        const engine::Vec3 at = tag.transform().position();
        EXPECT_NEAR(glm::distance(at, c.expected), 0.0f, 1e-4f)
            << at.x << ", " << at.y << ", " << at.z;
        // The direction runs from the camera to the billboard, so a billboard turned toward the
        // camera would give about -1.
        EXPECT_GT(glm::dot(tag.transform().forward(), glm::normalize(at - c.camera)), 0.9999f)
            << "it faces along the camera's line of sight";
    }
}

}  // namespace
}  // namespace game
