/*
 * Tests the firing of an enemy's gun: the interval derived from the rate of fire, the delay before
 * the first shot and the end of an attack. As in the melee tests, attackFrame raises the attack
 * event for one frame and step lets frames pass without it. enemyShoot turns the weapon's current
 * rate of fire into the length of the emitter's cycle and starts or stops the emitter, so the
 * tests read the emitter and count its sound.
 */
#include "game/enemies/enemy_shoot.h"

#include <gtest/gtest.h>

#include "attack_fixture.h"

namespace game::testing {
namespace {

TEST(EnemyShootInterval, FollowsTheRateOfFireWithinItsBounds) {
    struct Case {
        int32_t ROF;
        float seconds;
    };
    // The interval is (100 - ROF) / 100 seconds, so 60 gives 0.4. It is held between 0.01 and 2.5:
    // 150 would be negative, and -200 would give 3.
    for (const Case c : {Case{60, 0.4f}, Case{0, 1.0f}, Case{98, 0.02f}, Case{100, 0.01f},
                         Case{150, 0.01f}, Case{-200, 2.5f}}) {
        EXPECT_FLOAT_EQ(enemyShoot::firingInterval(c.ROF), c.seconds) << "ROF " << c.ROF;
    }
}

class EnemyShootTest : public AttackFixture {
  protected:
    // A gunner of ROF 60 (ROFModifier 5) whose attack lasts 1 s; its looping bullet emitter
    // carries the shot sound.
    engine::Object& makeGunner() {
        engine::Object& enemy = makeAttacker([](engine::Object& root) {
            auto& record = *root.getComponent<enemyProperties>();
            record.Weapon[0]->ROF = 60;
            record.Weapon[0]->ROFModifier = 5;
            engine::Object& muzzle = root.createChild("bullets");
            auto& emitter = muzzle.addComponent<engine::ParticleEmitter>();
            emitter.looping = true;
            // One particle at the start of each loop, so the emitter's duration is the time
            // between shots.
            emitter.bursts = {{0.0f, 1}};
            muzzle.addComponent<engine::AudioSource>("shot");
            auto& gun = root.addComponent<enemyShoot>();
            gun.bulletParticle = &emitter;
            gun.attackAnimLength = 1.0f;
        });
        gun = enemy.getComponent<enemyShoot>();
        return enemy;
    }

    enemyShoot* gun = nullptr;
};

TEST_F(EnemyShootTest, OpensFireATenthOfASecondIntoTheAttackAtItsFiringInterval) {
    engine::Object& enemy = makeGunner();
    EXPECT_EQ(gun->dur, 99.0f);
    // Six frames are 0.094 s, just short of the delay. The cycle length is already set by then,
    // before the emitter plays.
    for (int frame = 0; frame < 6; ++frame)
        attackFrame(enemy);
    EXPECT_FALSE(gun->bulletParticle->playing());
    EXPECT_FLOAT_EQ(gun->bulletParticle->duration(), 0.4f);
    attackFrame(enemy);  // 7/64 s > 0.1 s
    EXPECT_TRUE(gun->bulletParticle->playing());
    EXPECT_EQ(mixer->playCount("shot"), 1u);
    // The sound repeats once per cycle: 0.4 s is 25.6 frames.
    for (int frame = 0; frame < 26; ++frame)
        attackFrame(enemy);
    EXPECT_EQ(mixer->playCount("shot"), 2u);
}

TEST_F(EnemyShootTest, ARateOfFireDebuffLengthensTheInterval) {
    engine::Object& enemy = makeGunner();
    enemy.getComponent<enemyProperties>()->statusEffects(false, false, false, false, true, 5);
    // The debuff lowers the weapon's rate in a frame of its own, before the attack reads it.
    step();
    attackFrame(enemy);
    // ROF 60 - 3 x 5 = 45: 0.55 s.
    EXPECT_FLOAT_EQ(gun->bulletParticle->duration(), 0.55f);
}

TEST_F(EnemyShootTest, StopsFiringHalfAnAttackAfterTheLastNotification) {
    engine::Object& enemy = makeGunner();
    for (int frame = 0; frame < 20; ++frame)
        attackFrame(enemy);
    ASSERT_TRUE(gun->bulletParticle->playing());
    EXPECT_TRUE(gun->AI->isStopped());
    // Half of the 1 s attack is 32 frames: the gun still fires after 30 and has stopped after 33.
    step(30);
    EXPECT_TRUE(gun->bulletParticle->playing());
    step(3);
    EXPECT_FALSE(gun->bulletParticle->playing());
    EXPECT_FALSE(gun->AI->isStopped());
    EXPECT_FALSE(gun->anim->getBool("TargetMode"));
    EXPECT_EQ(gun->timer, 0.0f);
    EXPECT_EQ(gun->dur, 0.0f);
}

TEST_F(EnemyShootTest, EndsTheAttackWhenTheEmitterIsGone) {
    engine::Object& enemy = makeGunner();
    for (int frame = 0; frame < 10; ++frame)
        attackFrame(enemy);
    // Only the emitter component is destroyed; its object stays. The gun must still release the
    // agent and the animator when the attack runs out, which 40 frames allow for.
    runtime.scene().destroy(
        *enemy.transform().find("bullets")->object().getComponent<engine::ParticleEmitter>());
    step(40);
    EXPECT_FALSE(gun->AI->isStopped());
    EXPECT_FALSE(gun->anim->getBool("TargetMode"));
}

}  // namespace
}  // namespace game::testing
