/*
 * Fills a small engine scene with objects and checks what SceneCollector gathers from it for
 * drawing. A test creates objects and components in the runtime, calls collect(), then reads the
 * mesh instances, light and camera from the render list and the switches from the settings. Some
 * tests change the scene and collect again into the same list and settings, so they also check
 * that old results are replaced. No graphics context is used.
 */
#include "app/render/scene_collector.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/camera/camera.h"
#include "engine/render/character_model.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/post_process_volume.h"
#include "engine/scene/runtime.h"

namespace app {
namespace {

using engine::MeshShape;

// GoogleTest makes a new fixture for each test, so scenes don't leak from one to the next; within
// a test, the list and settings keep their contents between calls of collect().
class SceneCollectorTest : public ::testing::Test {
  protected:
    engine::Runtime runtime;
    SceneCollector collector;
    RenderList list;
    RenderSettings settings;

    void collect() { collector.collect(runtime, list, settings); }
};

TEST_F(SceneCollectorTest, PlacesEachShapeAtItsObjectWithItsSizeAndOffset) {
    engine::Object& crate = runtime.scene().createObject("crate");
    crate.transform().setPosition({1, 0, 2});
    crate.transform().setLocalScale({2, 2, 2});
    auto& mesh = crate.addComponent<engine::MeshRenderer>(
        MeshShape::capsule, engine::Vec3(0.5f, 3.0f, 0.5f), engine::Vec4(1, 0, 0, 1));
    // The offset is in the object's own space: the scale of 2 turns it into 2 m, which lifts the
    // instance from y = 0 to y = 2.
    mesh.offset = {0, 1, 0};
    collect();
    ASSERT_EQ(list.of(MeshShape::capsule).size(), 1u);
    const MeshInstance& drawn = list.of(MeshShape::capsule)[0];
    // The capsule's unit form is 2 m tall: 3 m asks for 1.5 times that, doubled by the scale.
    EXPECT_NEAR(glm::length(glm::vec3(drawn.model[1])), 3.0f, 1e-5f);
    // The length of a matrix column is the scale along that axis. Here the width of 0.5 asked for,
    // doubled by the object's scale, gives 1.
    EXPECT_NEAR(glm::length(glm::vec3(drawn.model[0])), 1.0f, 1e-5f);
    EXPECT_EQ(glm::vec3(drawn.model[3]), glm::vec3(1, 2, 2)) << "offset scaled with the object";
    EXPECT_EQ(drawn.colour, glm::vec4(1, 0, 0, 1));
}

TEST_F(SceneCollectorTest, LeavesOutDisabledAndInactiveRenderersAndKeepsKeptObjects) {
    // A renderer made without arguments is a box, so this one and the hidden one would both turn
    // up in the box list that is expected to be empty.
    runtime.scene().createObject("off").addComponent<engine::MeshRenderer>().setEnabled(false);
    engine::Object& hidden = runtime.scene().createObject("hidden");
    hidden.addComponent<engine::MeshRenderer>();
    hidden.setActive(false);
    engine::Object& kept = runtime.scene().createObject("kept");
    // Being a sphere sets the kept object apart from the two boxes that must not appear.
    kept.addComponent<engine::MeshRenderer>(MeshShape::sphere, engine::Vec3(1), engine::Vec4(1));
    runtime.keepAcrossLoads(kept);
    collect();
    EXPECT_TRUE(list.of(MeshShape::box).empty());
    EXPECT_EQ(list.of(MeshShape::sphere).size(), 1u);
}

TEST_F(SceneCollectorTest, TakesTheLightAndTheBloomSwitchFromTheScene) {
    // Collects from the empty scene first, to see the settings without a volume before one is
    // added.
    collect();
    EXPECT_FALSE(settings.bloom) << "no post-processing volume, no bloom";
    engine::Object& sun = runtime.scene().createObject("sun");
    sun.transform().setRotation(engine::euler(90.0f, 0.0f, 0.0f));  // pointing straight down
    auto& light = sun.addComponent<engine::Light>();
    light.intensity = 0.5f;
    light.groundHeight = 2.0f;
    auto& volume = runtime.scene().createObject("volume").addComponent<engine::PostProcessVolume>();
    volume.bloom = true;
    // Set on the runtime rather than on a component; collect() has to carry it over into the
    // settings.
    runtime.setQualityLevel(0);
    collect();
    EXPECT_NEAR(list.light.direction.y, -1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(list.light.intensity, 0.5f);
    EXPECT_FLOAT_EQ(list.light.groundHeight, 2.0f);
    EXPECT_TRUE(settings.bloom);
    EXPECT_EQ(settings.qualityLevel, 0);
    // The volume is still the one in the scene, so the next collect() must read the switch anew
    // and turn bloom off again.
    volume.bloom = false;
    collect();
    EXPECT_FALSE(settings.bloom);
}

TEST_F(SceneCollectorTest, TheMainCameraGivesTheViewAndLeavesOutWhatItCannotSee) {
    collect();
    EXPECT_FALSE(list.hasCamera);
    engine::Object& eye = runtime.scene().createObject("eye");
    // The tag marks this camera as the main one. It is set before the collect() that is expected
    // to find the camera.
    eye.setTag(std::string(engine::kMainCameraTag));
    auto& camera = eye.addComponent<engine::Camera>();  // at the origin, looking along +z
    camera.backgroundColor = {0.2f, 0.3f, 0.4f, 1.0f};
    camera.renderShadows = false;
    // The order matters to the checks below: the kept crates are expected in the order they were
    // created, 10 before -2.5.
    for (float z : {10.0f, -10.0f, -2.5f}) {
        engine::Object& crate = runtime.scene().createObject("crate");
        crate.transform().setPosition({0, 0, z});
        crate.addComponent<engine::MeshRenderer>();
    }
    collect();
    EXPECT_TRUE(list.hasCamera);
    // The clear colour has three components, so the background's alpha is left out.
    EXPECT_EQ(list.clearColour, glm::vec3(0.2f, 0.3f, 0.4f));
    EXPECT_FALSE(settings.shadows);
    // Compared exactly: the list must carry the camera's own view matrix, with no rounding from
    // working it out another way.
    EXPECT_EQ(list.camera.view, camera.viewMatrix());
    // The crate ahead shows; the one just behind the camera may throw its shadow into view;
    // the one far behind cannot show at all.
    ASSERT_EQ(list.of(MeshShape::box).size(), 2u);
    EXPECT_EQ(glm::vec3(list.of(MeshShape::box)[0].model[3]).z, 10.0f);
    EXPECT_EQ(glm::vec3(list.of(MeshShape::box)[1].model[3]).z, -2.5f);
}

TEST_F(SceneCollectorTest, AShapeIsKeptByItsWholeLengthReachingTowardTheView) {
    engine::Object& eye = runtime.scene().createObject("eye");
    eye.setTag(std::string(engine::kMainCameraTag));
    eye.addComponent<engine::Camera>();  // at the origin, looking along +z
    // A capsule 20 m long lying along z, its centre 12 m behind the camera: its front end
    // comes within 2 m of the camera, so its shadow may fall into view.
    engine::Object& pipe = runtime.scene().createObject("pipe");
    pipe.transform().setPosition({0, 0, -12});
    // A quarter turn about x lays the capsule's long y axis along z, so it reaches from -22 to -2.
    // Judged by its centre alone it would be dropped, like the crate at -10 in the test above.
    pipe.transform().setRotation(engine::euler(90.0f, 0.0f, 0.0f));
    pipe.addComponent<engine::MeshRenderer>(MeshShape::capsule, engine::Vec3(1, 20, 1),
                                            engine::Vec4(1));
    collect();
    EXPECT_EQ(list.of(MeshShape::capsule).size(), 1u);
}

TEST_F(SceneCollectorTest, ACharacterModelStandsOnItsRootAndFitsItsHeight) {
    engine::Object& hero = runtime.scene().createObject("hero");
    hero.transform().setPosition({3, 0, 0});
    engine::CharacterLook look;
    look.height = 2.0f;
    engine::addCharacterModel(hero, look);
    collect();
    // Starts inside out, so the first part sets both bounds.
    float lowest = 1e9f, highest = -1e9f;
    size_t parts = 0;
    // A character is made of several shapes, so the lists of all shapes are searched, with the
    // shape's enum value as the index.
    for (int shape = 0; shape < engine::kMeshShapeCount; ++shape) {
        float unitHeight = engine::unitExtent(static_cast<MeshShape>(shape)).y;
        for (const MeshInstance& part : list.meshes[static_cast<size_t>(shape)]) {
            ++parts;
            glm::vec3 centre{part.model[3]};
            // The y column's length times the unit form's height is the part's full height. This
            // takes the part as standing upright; a tilt is not accounted for.
            float halfHeight = glm::length(glm::vec3(part.model[1])) * unitHeight * 0.5f;
            lowest = std::min(lowest, centre.y - halfHeight);
            highest = std::max(highest, centre.y + halfHeight);
            EXPECT_NEAR(centre.x, 3.0f, 0.5f);
        }
    }
    // Fixes the number of parts in a model, so adding or removing one means changing this count.
    // It also keeps the bounds below from being tested on an empty list.
    EXPECT_EQ(parts, 7u);
    EXPECT_NEAR(lowest, 0.0f, 0.1f);
    // With a height of 2 asked for, the top must end between 1.8 and 2.05.
    EXPECT_LE(highest, 2.05f);
    EXPECT_GT(highest, 1.8f);
}

}  // namespace
}  // namespace app
