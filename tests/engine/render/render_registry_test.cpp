/*
 * Checks that a scene's render registry lists the components that are live at the moment, whether
 * they came before the registry or after it. When a test first asks the scene for the module
 * matters: asking last makes the registry find what already exists, asking first makes it follow
 * each later change. Renderers are matched by pointer, and where several remain the tests do not
 * rely on their order.
 */
#include "engine/render/render_registry.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/post_process_volume.h"
#include "engine/scene/runtime.h"

namespace engine {
namespace {

bool contains(const std::vector<MeshRenderer*>& list, const MeshRenderer* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

class RenderRegistryTest : public ::testing::Test {
  protected:
    Runtime runtime;
    // Declared after runtime because members are initialised in declaration order and this one is
    // bound through it.
    Scene& scene = runtime.scene();
};

TEST_F(RenderRegistryTest, ACreatedLateRegistryFindsTheLiveRenderersAlreadyThere) {
    Object& shown = scene.createObject("shown");
    auto& visible = shown.addComponent<MeshRenderer>();
    Object& hidden = scene.createObject("hidden");
    auto& invisible = hidden.addComponent<MeshRenderer>();
    hidden.setActive(false);
    shown.addComponent<Light>();
    shown.addComponent<PostProcessVolume>();

    // The registry is first asked for here, after the components were added and one object was
    // deactivated, so it could not have watched any of that happen.
    auto& registry = scene.module<RenderRegistry>();
    EXPECT_TRUE(contains(registry.meshRenderers(), &visible));
    EXPECT_FALSE(contains(registry.meshRenderers(), &invisible));
    EXPECT_EQ(registry.lights().size(), 1u);
    EXPECT_EQ(registry.postProcessVolumes().size(), 1u);
}

TEST_F(RenderRegistryTest, FollowsEnablingActivationAndDestruction) {
    auto& registry = scene.module<RenderRegistry>();
    Object& parent = scene.createObject("character");
    Object& arm = parent.createChild("arm");
    auto& armMesh = arm.addComponent<MeshRenderer>();
    auto& body = parent.addComponent<MeshRenderer>();
    ASSERT_EQ(registry.meshRenderers().size(), 2u);

    armMesh.setEnabled(false);
    EXPECT_FALSE(contains(registry.meshRenderers(), &armMesh));
    armMesh.setEnabled(true);
    EXPECT_TRUE(contains(registry.meshRenderers(), &armMesh));

    parent.setActive(false);  // the child goes with its parent
    EXPECT_TRUE(registry.meshRenderers().empty());
    // Neither renderer was disabled itself, so reactivating the parent is enough to bring both
    // back.
    parent.setActive(true);
    EXPECT_EQ(registry.meshRenderers().size(), 2u);

    scene.destroy(arm);
    EXPECT_EQ(registry.meshRenderers(), std::vector<MeshRenderer*>{&body});
    scene.destroy(parent);
    EXPECT_TRUE(registry.meshRenderers().empty());
}

TEST_F(RenderRegistryTest, RemovingFromTheMiddleKeepsEveryOtherRenderer) {
    auto& registry = scene.module<RenderRegistry>();
    std::vector<Object*> objects;
    for (int i = 0; i < 5; ++i) {
        objects.push_back(&scene.createObject("part" + std::to_string(i)));
        objects.back()->addComponent<MeshRenderer>();
    }
    // One renderer leaves by destruction and another by deactivation, neither of them the last in
    // the list, so 5 - 2 = 3 must remain. objects[1] dangles from here on, and the loop below
    // skips it.
    scene.destroy(*objects[1]);
    objects[3]->setActive(false);
    ASSERT_EQ(registry.meshRenderers().size(), 3u);
    for (int i : {0, 2, 4}) {
        EXPECT_TRUE(contains(registry.meshRenderers(),
                             objects[static_cast<size_t>(i)]->getComponent<MeshRenderer>()));
    }
    objects[3]->setActive(true);
    EXPECT_EQ(registry.meshRenderers().size(), 4u);
}

}  // namespace
}  // namespace engine
