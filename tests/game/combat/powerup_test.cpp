/*
 * Hands the pickup's trigger handler a collider directly, so no physics overlap has to happen, and
 * reads the outcome from the player's props, the mixer's play counts and the pickup's own
 * lifetime. Buffs and healing are checked straight after the touch, the removal after a further
 * step. A test sets the flags between dropping and touching, since the template itself sets none
 * of them.
 */
#include "game/combat/powerup.h"

#include <gtest/gtest.h>

#include "damage_fixture.h"
#include "engine/particles/particle_emitter.h"

namespace game::testing {
namespace {

class PowerupTest : public DamageFixture {
  protected:
    powerup& drop(engine::Vec3 at = {30, 1, 30}) {
        return *runtime.scene().instantiate(pickup, at).getComponent<powerup>();
    }
    void touch(powerup& p, engine::Object& by) {
        p.onTriggerEnter(*by.getComponent<engine::Collider>());
    }

    const engine::Template pickup{"pickup", [](engine::Object& root) {
                                      root.addComponent<engine::SphereCollider>().isTrigger = true;
                                      root.addComponent<powerup>();
                                  }};
};

TEST_F(PowerupTest, AHealthPackHealsWithoutThePowerupSoundAndIsGone) {
    powerup& pack = drop();
    pack.healthPack = true;
    pack.healPercent = 10;
    // The Ref turns false once the object is destroyed, whereas `pack` would then dangle.
    engine::Ref<engine::Object> lying = &pack.object();
    const int32_t before = props->health;
    touch(pack, player());
    EXPECT_EQ(props->health, before + before / 10);
    EXPECT_EQ(mixer->playCount(playerTemplate::powerupClip), 0u);
    step();
    EXPECT_FALSE(lying);
}

TEST_F(PowerupTest, BuffsStartTheirPowerupsAndThePickupNovaPerkFiresOnAnyPickup) {
    props->novaWhenPickupPowerups = true;
    powerup& boost = drop();
    boost.speedBuff = true;
    boost.DOTArmorBuff = true;
    touch(boost, player());
    EXPECT_EQ(props->activatedSpeed, 1);
    EXPECT_EQ(props->activatedDOTArmor, 1);
    EXPECT_EQ(props->activatedROF, 0);
    EXPECT_EQ(mixer->playCount(playerTemplate::powerupClip), 1u);
    EXPECT_TRUE(props->powerupNova->playing());
}

TEST_F(PowerupTest, OnlyThePlayerTakesItAndLeftAloneItVanishesAfterFifteenSeconds) {
    engine::Object& enemy = makeTarget({3, 1, 3});
    powerup& boost = drop();
    boost.damageBuff = true;
    engine::Ref<engine::Object> lying = &boost.object();
    touch(boost, enemy);
    // 958 frames at 64 a second end just short of 15 s; the 3 below make 961 and pass it.
    step(15 * 64 - 2);
    ASSERT_TRUE(lying);
    EXPECT_EQ(props->activatedDMG, 0);
    step(3);
    EXPECT_FALSE(lying);
}

}  // namespace
}  // namespace game::testing
