/*
 * Checks that the shipped scenery adds the promised number of shapes to a scene, and that faulty
 * scenery files are refused with an error naming the field at fault.
 */
#include "game/content/demo_scenery.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "game/content/content_file.h"
#include "tests/game/temp_file.h"

namespace game {
namespace {

TEST(DemoSceneryTest, TheShippedSceneryScattersItsShapesWithoutColliders) {
    const demoScenery& scenery = demoScenery::shipped();
    ASSERT_GT(scenery.count, 0);
    engine::Runtime runtime;
    scenery.addTo(runtime.scene());
    const auto shapes = runtime.scene().findAll<engine::MeshRenderer>();
    EXPECT_EQ(shapes.size(), static_cast<size_t>(scenery.count));
    for (const engine::MeshRenderer* shape : shapes) {
        EXPECT_EQ(shape->object().getComponent<engine::Collider>(), nullptr);
        // Raising the shape by half its height puts its underside at the object's own level: a
        // height of 3 needs an offset of 1.5.
        EXPECT_EQ(shape->offset.y, shape->size.y * 0.5f) << "standing on the ground";
    }
}

TEST(DemoSceneryTest, MalformedSceneryIsRefusedNamingTheField) {
    struct Case {
        const char* json;
        const char* named;
    };
    // The cases cover three shapes wanted from an empty list, a negative count, an unknown shape
    // and a size of zero along one axis.
    const Case cases[] = {
        {R"({"demoScatter": {"PrefabNum": 3, "PosY": 0, "Prefabs": []}})", "Prefabs"},
        {R"({"demoScatter": {"PrefabNum": -1, "PosY": 0, "Prefabs": []}})", "PrefabNum"},
        {R"({"demoScatter": {"PrefabNum": 3, "PosY": 0, "Prefabs": [{"shape": "cone",
            "size": {"x": 1, "y": 1, "z": 1}, "colour": {"r": 1, "g": 1, "b": 1, "a": 1}}]}})",
         "shape"},
        {R"({"demoScatter": {"PrefabNum": 3, "PosY": 0, "Prefabs": [{"shape": "box",
            "size": {"x": 0, "y": 1, "z": 1}, "colour": {"r": 1, "g": 1, "b": 1, "a": 1}}]}})",
         "size.x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto file = testing::tempFile("scenery.json");
        std::ofstream(file) << c.json;
        try {
            demoScenery::load(file);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace game
