/*
 * Builds a projectile from a template made on the spot, arms it with `init` and steps the scene to
 * watch its spin, its fuse and the impact it leaves. `init` comes before the steps because it
 * draws the spin and records the thrower and weapon index. The fuse is started either through the
 * trigger handler or by setting `startFuse`; from then on the spin rests and the detonation time
 * runs.
 */
#include "game/combat/projectile.h"

#include <gtest/gtest.h>

#include <memory>

#include "../enemies/attack_fixture.h"

namespace game::testing {
namespace {

class ProjectileTest : public AttackFixture {
  protected:
    projectile& makeThrown(float fuse) {
        const engine::Template thrown("grenade", [&](engine::Object& root) {
            auto& p = root.addComponent<projectile>();
            p.impactObj = std::make_shared<const engine::Template>(impact);
            p.detonationTime = fuse;
            p.elementIndex = 3;
        });
        return *runtime.scene().instantiate(thrown, {10, 1, 10}).getComponent<projectile>();
    }
};

TEST_F(ProjectileTest, SpinsEachFrameByItsDrawnTurnUntilItsFuseIsLit) {
    projectile& thrown = makeThrown(1.0f);
    thrown.init(props, 0);
    for (float axis : {thrown.rot.x, thrown.rot.y, thrown.rot.z}) {
        EXPECT_GE(axis, -10.0f);
        EXPECT_LE(axis, 9.0f);
        EXPECT_EQ(axis, static_cast<float>(static_cast<int>(axis)));
    }
    // A known turn replaces the random draw: 3 frames of 10 degrees give a yaw of 30, which has to
    // stay at 30 once the floor has been touched.
    thrown.rot = {0, 10, 0};
    step(3);
    EXPECT_NEAR(engine::eulerAngles(thrown.transform().rotation()).y, 30.0f, 1e-3f);
    thrown.onTriggerEnter(*makeFloor().getComponent<engine::Collider>());
    step(3);
    EXPECT_NEAR(engine::eulerAngles(thrown.transform().rotation()).y, 30.0f, 1e-3f);
}

TEST_F(ProjectileTest, BecomesAnImpactOfItsThrowerWhenTheFuseHasBurntDown) {
    projectile& thrown = makeThrown(0.5f);
    engine::Ref<engine::Object> flying = &thrown.object();
    thrown.init(props, 1);
    step(10);
    EXPECT_TRUE(made<recordedImpact>().empty()) << "no fuse before the first contact";
    thrown.startFuse = true;
    // 0.5 s is 32 frames at 64 a second, so 31 leave the fuse burning and the next one sets it
    // off.
    step(31);
    EXPECT_TRUE(made<recordedImpact>().empty());
    step(1);
    const auto impacts = made<recordedImpact>();
    ASSERT_EQ(impacts.size(), 1u);
    EXPECT_EQ(impacts[0]->armed.owner, props);
    EXPECT_EQ(impacts[0]->armed.weaponIndex, 1);
    EXPECT_EQ(impacts[0]->armed.elementIndex, 3);
    EXPECT_FALSE(impacts[0]->armed.isChainEffect);
    EXPECT_LT(engine::distance(impacts[0]->transform().position(), engine::Vec3{10, 1, 10}), 1e-4f);
    step();
    EXPECT_FALSE(flying);
}

TEST_F(ProjectileTest, ItsThrowersOwnCollidersDoNotLightTheFuse) {
    // Thrower and projectile share one position; the player later serves as a collider that is not
    // the thrower's.
    engine::Object& thrower = makeEnemy({10, 1, 10});
    projectile& thrown = makeThrown(0.5f);
    thrown.init(thrower.getComponent<properties>(), 0);
    thrown.onTriggerEnter(*thrower.getComponent<engine::Collider>());
    EXPECT_FALSE(thrown.startFuse) << "the throw starts inside the thrower";
    thrown.onTriggerEnter(*gameManager::playerReference->getComponent<engine::Collider>());
    EXPECT_TRUE(thrown.startFuse);
}

}  // namespace
}  // namespace game::testing
