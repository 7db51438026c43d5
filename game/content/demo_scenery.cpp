/*
 * Turns the demoScatter section of the scenery file into a scatter of plain shapes. load() checks
 * the count, the height and each prop, and makes one template per prop; addTo() copies these into
 * an InitDemo_1 on a new scene object. shipped() gives one shared copy of the default file for
 * callers that need no file of their own.
 */
#include "game/content/demo_scenery.h"

#include <string>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "game/content/content_file.h"
#include "game/run/init_demo_1.h"

namespace game {
namespace {

// Scenery props are buildings at most; anything larger is a typing error.
constexpr float kLargest = 200.0f;
constexpr int32_t kMostProps = 5000;

// A name's place in kMeshShapeNames is taken as the enum value, so the two must keep the same
// order.
engine::MeshShape shapeOf(const ContentNode& prop) {
    const std::string name = prop.text("shape");
    for (int i = 0; i < engine::kMeshShapeCount; ++i) {
        if (engine::kMeshShapeNames[static_cast<size_t>(i)] == name)
            return static_cast<engine::MeshShape>(i);
    }
    prop.fail("shape", "is '" + name + "', not box, sphere, capsule, cylinder or plane");
}

std::shared_ptr<const engine::Template> propOf(const ContentNode& prop, size_t index) {
    const engine::MeshShape shape = shapeOf(prop);
    const ContentNode size = prop.object("size");
    const engine::Vec3 extent{size.number("x", 0.01f, kLargest), size.number("y", 0.01f, kLargest),
                              size.number("z", 0.01f, kLargest)};
    const engine::Vec4 colour = prop.colour("colour");
    // The recipe captures the values read above, not the node, so making a prop later reads no
    // file data. The index keeps template names apart when two props look alike.
    return std::make_shared<const engine::Template>(
        "SceneryProp" + std::to_string(index), [shape, extent, colour](engine::Object& root) {
            auto& look = root.addComponent<engine::MeshRenderer>(shape, extent, colour);
            // Standing on its point rather than half sunk into it.
            look.offset = {0.0f, extent.y * 0.5f, 0.0f};
        });
}

}  // namespace

std::filesystem::path demoScenery::defaultFile() {
    return assetsDirectory() / "level" / "scenery.json";
}

demoScenery demoScenery::load(const std::filesystem::path& file) {
    const ContentNode scatter = loadContentFile(file).object("demoScatter");
    demoScenery made;
    made.count = scatter.integer("PrefabNum", 0, kMostProps);
    made.height = scatter.number("PosY", -kLargest, kLargest);
    const std::vector<ContentNode> props = scatter.objects("Prefabs", 1);
    for (size_t i = 0; i < props.size(); ++i)
        made.props.push_back(propOf(props[i], i));
    return made;
}

const demoScenery& demoScenery::shipped() {
    // Loaded on the first call and kept until the program ends; if loading throws, nothing is
    // stored and the next call tries again.
    static const demoScenery scenery = load(defaultFile());
    return scenery;
}

engine::Object& demoScenery::addTo(engine::Scene& scene) const {
    const engine::Template scatter("DemoScenery", [this](engine::Object& root) {
        auto& spread = root.addComponent<InitDemo_1>();
        spread.Prefabs = props;
        spread.PrefabNum = count;
        spread.PosY = height;
    });
    return scene.instantiate(scatter);
}

}  // namespace game
