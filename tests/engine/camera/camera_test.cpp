/*
 * Checks the camera's conversions between world and screen, and how the main camera is chosen. The
 * fixture gives one camera a lens, a pixel size and a tilted pose, and leaves it untagged. The
 * conversion tests go out and back, or compare two routes to the same pixel. The main camera tests
 * change tags, order and activity step by step and ask again after each change, so an answer
 * remembered from before would fail.
 */
#include "engine/camera/camera.h"
#include "engine/scene/runtime.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
  protected:
    Runtime runtime;
    Object& holder = runtime.scene().createObject("Main Camera");
    Camera& camera = holder.addComponent<Camera>();

    void SetUp() override {
        // Moved and turned about two axes, so that a mixed-up axis or a missing offset shows in
        // the round trip.
        holder.transform().setPositionAndRotation({1.0f, 4.0f, -6.0f}, euler(30.0f, 20.0f, 0.0f));
        camera.fieldOfView = 70.0f;
        camera.setPixelSize({1600.0f, 900.0f});
    }
};

TEST_F(CameraTest, RaysThroughPixelsComeBackToThosePixels) {
    for (const Vec2 pixel :
         {Vec2{800.0f, 450.0f}, Vec2{0.0f, 0.0f}, Vec2{1600.0f, 900.0f}, Vec2{200.0f, 700.0f}}) {
        const Ray ray = camera.screenPointToRay(pixel);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // Points 1 and 25 units along one ray must land on the same pixel, as depth alone does not
        // move a point on the screen.
        for (const float along : {1.0f, 25.0f}) {
            const Vec3 seen = camera.worldToScreenPoint(ray.origin + ray.direction * along);
            EXPECT_NEAR(seen.x, pixel.x, 0.05f) << along;
            EXPECT_NEAR(seen.y, pixel.y, 0.05f) << along;
            // The z of a screen point is its depth in front of the camera. The ray starts on the
            // near plane, so a point farther along it is deeper than that.
            EXPECT_GT(seen.z, camera.nearClipPlane);
        }
    }
    // The centre ray leaves from the near plane straight ahead.
    const Ray centre = camera.screenPointToRay({800.0f, 450.0f});
    EXPECT_TRUE(approxEqual(centre.direction, holder.transform().forward()));
    EXPECT_NEAR(distance(centre.origin, holder.transform().position()), camera.nearClipPlane,
                1e-5f);
}

TEST_F(CameraTest, ScreenAxesPointRightAndUpFromTheBottomLeft) {
    // With the camera at the origin looking along +Z, the screen centre is (800, 450) and depth
    // equals world z. That is why the point behind reads -3.
    holder.transform().setPositionAndRotation(Vec3{0.0f}, kIdentity);
    const Vec3 right = camera.worldToScreenPoint({1.0f, 0.0f, 5.0f});
    const Vec3 up = camera.worldToScreenPoint({0.0f, 1.0f, 5.0f});
    const Vec3 behind = camera.worldToScreenPoint({0.0f, 0.0f, -3.0f});
    EXPECT_GT(right.x, 800.0f);
    EXPECT_NEAR(right.y, 450.0f, 1e-3f);
    EXPECT_GT(up.y, 450.0f);
    EXPECT_NEAR(up.z, 5.0f, 1e-5f);
    EXPECT_NEAR(behind.z, -3.0f, 1e-5f);
}

TEST_F(CameraTest, MatricesAgreeWithScreenPoints) {
    const Vec3 world{2.0f, 1.0f, 5.0f};
    const Vec4 clip = camera.projectionMatrix() * camera.viewMatrix() * Vec4(world, 1.0f);
    const Vec2 ndc = Vec2(clip) / clip.w;
    const Vec3 seen = camera.worldToScreenPoint(world);
    // Normalised coordinates run from -1 to 1, so adding 1 and scaling by half the size gives
    // pixels: 0 becomes 800 across and 450 up.
    EXPECT_NEAR((ndc.x + 1.0f) * 800.0f, seen.x, 0.05f);
    EXPECT_NEAR((ndc.y + 1.0f) * 450.0f, seen.y, 0.05f);
    EXPECT_GT(clip.z / clip.w, -1.0f);
    EXPECT_LT(clip.z / clip.w, 1.0f);
}

TEST_F(CameraTest, BadLensesAndSizesAreRefused) {
    EXPECT_THROW(camera.setPixelSize({0.0f, 10.0f}), std::invalid_argument);
    // The clip planes are plain fields that accept any value, so a near plane beyond the far one
    // is reported only when the lens is used. A bad pixel size is refused by its setter.
    camera.nearClipPlane = 5.0f;
    camera.farClipPlane = 2.0f;
    EXPECT_THROW((void)camera.screenPointToRay({1.0f, 1.0f}), std::logic_error);
}

TEST_F(CameraTest, MainCameraIsTheLiveOneTaggedSo) {
    EXPECT_EQ(Camera::main(runtime), nullptr);
    Object& other = runtime.scene().createObject("other");
    // This camera is live but untagged, so it must not be picked.
    other.addComponent<Camera>();
    holder.setTag(std::string(kMainCameraTag));
    EXPECT_EQ(Camera::main(runtime), &camera);
    camera.setEnabled(false);
    EXPECT_EQ(Camera::main(runtime), nullptr);
}

TEST_F(CameraTest, MainCameraFollowsCreationDestructionActivationAndTags) {
    holder.setTag(std::string(kMainCameraTag));
    EXPECT_EQ(Camera::main(runtime), &camera);
    // Made after the first question, earlier in hierarchy order: it wins.
    Object& first = runtime.scene().createObject("first");
    first.transform().setSiblingIndex(0);
    first.setTag(std::string(kMainCameraTag));
    auto& firstCamera = first.addComponent<Camera>();
    EXPECT_EQ(Camera::main(runtime), &firstCamera);
    // A child comes after its parent and before the parent's later siblings.
    Object& child = first.createChild("child");
    child.setTag(std::string(kMainCameraTag));
    auto& childCamera = child.addComponent<Camera>();
    // Disabling the parent's camera leaves the child live, and the child comes before the holder
    // in the hierarchy. Deactivating the parent object below takes the child out as well, which
    // leaves the holder.
    firstCamera.setEnabled(false);
    EXPECT_EQ(Camera::main(runtime), &childCamera);
    first.setActive(false);
    EXPECT_EQ(Camera::main(runtime), &camera);
    first.setActive(true);
    EXPECT_EQ(Camera::main(runtime), &childCamera);
    child.setTag("Untagged");
    EXPECT_EQ(Camera::main(runtime), &camera);
    // Nothing is left to find: the first camera is still disabled and the child has lost its tag.
    // Giving the tag back is enough to make the child the main camera.
    runtime.scene().destroy(holder);
    EXPECT_EQ(Camera::main(runtime), nullptr);
    child.setTag(std::string(kMainCameraTag));
    EXPECT_EQ(Camera::main(runtime), &childCamera);
}

TEST(MainCamera, IsFoundInTheKeptSceneWhenTheCurrentOneHasNone) {
    Runtime runtime;
    runtime.registerScene(0, [](Scene& scene) { scene.createObject("level"); });
    EXPECT_EQ(Camera::main(runtime), nullptr);
    Object& eye = runtime.scene().createObject("eye");
    eye.setTag(std::string(kMainCameraTag));
    auto& camera = eye.addComponent<Camera>();
    // Must come before the load, as it is what carries the eye over and keeps the camera reference
    // valid.
    runtime.keepAcrossLoads(eye);
    runtime.loadScene(0);
    // Asking a scene searches that scene alone, while asking the runtime also covers the kept
    // objects.
    EXPECT_EQ(Camera::main(runtime.scene()), nullptr);
    EXPECT_EQ(Camera::main(runtime), &camera);
}

}  // namespace
}  // namespace engine
