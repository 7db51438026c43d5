/*
 * Kills an enemy with a two-bone model and checks that a ragdoll with rigid bodies takes the
 * model's place. Both hierarchies use the same bone names, and the pose is set on the model alone.
 * Death comes through the health component, and the swap is expected within that same call: active
 * flags, copied pose and the skin's bone list are read without a further step. A second case
 * covers a script whose body references were left unset.
 */
#include "game/combat/ragdoll_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "damage_fixture.h"
#include "engine/animation/skinned_mesh.h"

namespace game::testing {
namespace {

// An enemy whose model is a hip with a leg, beside a ragdoll of the same names with bodies.
class RagdollScriptTest : public DamageFixture {
  protected:
    engine::Object& makeFaller() {
        return makeTarget({3, 1, 3}, {.health = 10}, [](engine::Object& enemy) {
            engine::Object& model = enemy.createChild("model");
            engine::Object& hip = model.createChild("hip");
            // The ragdoll's bones get no offsets of their own, so a matching pose later has to
            // come from the model.
            hip.transform().setLocalPosition({0.0f, 0.2f, 0.0f});
            engine::Object& leg = hip.createChild("leg");
            leg.transform().setLocalPosition({0.1f, -0.5f, 0.0f});
            engine::Object& bones = enemy.createChild("ragdoll");
            engine::Object& ragdollHip = bones.createChild("hip");
            ragdollHip.addComponent<engine::RigidBody>();
            ragdollHip.createChild("leg").addComponent<engine::RigidBody>();
            auto& skin = enemy.addComponent<engine::SkinnedMesh>();
            skin.setBones({&hip, &leg});
            auto& ragdoll = enemy.addComponent<RagdollScript>();
            ragdoll.animatedBody = &model;
            ragdoll.ragdollBody = &bones;
            ragdoll.rootbone = &skin;
        });
    }
};

TEST_F(RagdollScriptTest, TheDeathSwapsTheModelForTheRagdollInItsPoseAndMovesTheSkin) {
    engine::Object& enemy = makeFaller();
    auto& ragdoll = *enemy.getComponent<RagdollScript>();
    EXPECT_FALSE(ragdoll.ragdollBody->activeSelf());
    step();
    // 50 exceeds the 10 health given in makeFaller, so one hit kills.
    enemy.getComponent<health>()->applyDamage(50);
    EXPECT_TRUE(ragdoll.ragdollBody->activeSelf());
    EXPECT_FALSE(ragdoll.animatedBody->activeSelf());
    const engine::Transform& leg = *ragdoll.ragdollBody->transform().find("hip/leg");
    const engine::Transform& modelLeg = *ragdoll.animatedBody->transform().find("hip/leg");
    EXPECT_LT(engine::distance(leg.position(), modelLeg.position()), 1e-5f);
    // The hip and leg offsets add up: 0.2 - 0.5 = -0.3 in height and 0.1 sideways, from the
    // enemy's position.
    EXPECT_LT(engine::distance(leg.position(),
                               enemy.transform().position() + engine::Vec3{0.1f, -0.3f, 0.0f}),
              1e-4f);
    const auto& bones = enemy.getComponent<engine::SkinnedMesh>()->bones();
    ASSERT_EQ(bones.size(), 2u);
    // The list has to keep the order given to setBones, hip then leg, since skinning refers to
    // bones by index.
    EXPECT_EQ(bones[0].get(), &ragdoll.ragdollBody->transform().find("hip")->object());
    EXPECT_EQ(bones[1].get(), &leg.object());
}

TEST_F(RagdollScriptTest, ARagdollWithoutItsBodiesIsRefusedByName) {
    try {
        makeTarget({3, 1, 3}, {},
                   [](engine::Object& enemy) { enemy.addComponent<RagdollScript>(); });
        FAIL() << "a ragdoll without bodies was accepted";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("enemy"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace game::testing
