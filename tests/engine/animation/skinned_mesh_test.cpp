#include "engine/animation/skinned_mesh.h"
#include "engine/scene/runtime.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// An animated body with three bones and a ragdoll copy of the skeleton: the ragdoll lacks the
// "hand" bone and carries two objects named "spine" (the deeper one comes later in order).
class SkinnedMeshTest : public ::testing::Test {
  protected:
    Runtime runtime;
    Scene& scene = runtime.scene();
    Object& animated = scene.createObject("animatedBody");
    Object& hips = animated.createChild("hips");
    Object& spine = hips.createChild("spine");
    Object& hand = spine.createChild("hand");
    Object& ragdoll = scene.createObject("hips");
    Object& ragdollSpine = ragdoll.createChild("spine");
    Object& nestedSpine = ragdollSpine.createChild("spine");
    SkinnedMesh& skin = animated.addComponent<SkinnedMesh>();

    void SetUp() override {
        skin.setBones({Ref<Object>(hips), Ref<Object>(spine), Ref<Object>(hand)});
    }
};

TEST_F(SkinnedMeshTest, RebindingFindsBonesByNameAndTheLastMatchWins) {
    ragdoll.setActive(false);  // inactive nodes are searched too
    skin.rebindByName(ragdoll);
    ASSERT_EQ(skin.bones().size(), 3u);
    EXPECT_EQ(skin.bones()[0].get(), &ragdoll);  // the root itself is searched
    EXPECT_EQ(skin.bones()[1].get(), &nestedSpine);
    EXPECT_FALSE(skin.bones()[2]);  // no "hand" under the ragdoll: left empty
    EXPECT_EQ(skin.boneNames(), (std::vector<std::string>{"hips", "spine", ""}));
}

TEST_F(SkinnedMeshTest, DestroyedBonesReadEmptyAndStayEmptyOnRebind) {
    scene.destroy(hand);
    EXPECT_EQ(skin.boneNames(), (std::vector<std::string>{"hips", "spine", ""}));
    skin.rebindByName(animated);
    EXPECT_EQ(skin.bones()[0].get(), &hips);
    EXPECT_EQ(skin.bones()[1].get(), &spine);
    EXPECT_FALSE(skin.bones()[2]);
}

}  // namespace
}  // namespace engine
