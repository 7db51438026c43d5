/*
 * Tests the timing, arming and ending of an enemy's melee blow. The fixture's driver raises the
 * pathing's attack event once per attackFrame, and enemyMelee answers by advancing its attack
 * clock, standing still and creating an impact from its template. The impacts are recording
 * doubles, so a test finds them in the scene and reads how they were armed. Plain step calls run
 * frames without the event, which is how an attack is allowed to end.
 */
#include "game/enemies/enemy_melee.h"

#include <gtest/gtest.h>

#include <memory>

#include "attack_fixture.h"
#include "tests/engine/log_capture.h"

namespace game::testing {
namespace {

class EnemyMeleeTest : public AttackFixture {
  protected:
    // A brawler whose attack lasts 1 s, its blow effect a child emitter with the blow sound.
    engine::Object& makeBrawler() {
        engine::Object& enemy = makeAttacker([this](engine::Object& root) {
            engine::Object& effect = root.createChild("blow");
            auto& emitter = effect.addComponent<engine::ParticleEmitter>();
            emitter.setDuration(0.1f);
            emitter.looping = true;
            auto& melee = root.addComponent<enemyMelee>();
            melee.hitParticle = &effect;
            // The melee component shares ownership of its template, so it gets its own copy of the
            // fixture's impact.
            melee.ImpactCollider = std::make_shared<const engine::Template>(impact);
            melee.attackAnimLength = 1.0f;
            melee.sfx = &root.addComponent<engine::AudioSource>("punch");
        });
        // The designer ran while the enemy was being built; the pointer the tests use is taken
        // from the finished object.
        melee = enemy.getComponent<enemyMelee>();
        return enemy;
    }

    enemyMelee* melee = nullptr;
};

TEST_F(EnemyMeleeTest, LandsABlowAQuarterAttackInThenEveryHalfAttack) {
    engine::Object& enemy = makeBrawler();
    std::vector<int> blowFrames;
    size_t seen = 0;
    for (int frame = 1; frame <= 100; ++frame) {
        attackFrame(enemy);
        // An impact count above the highest seen so far marks the frame of a new blow.
        if (made<recordedImpact>().size() > seen) {
            seen = made<recordedImpact>().size();
            blowFrames.push_back(frame);
        }
    }
    // 1/64 s frames: 0.25 s is frame 16; the blow restarts at 0.5 s (frame 32) and so on.
    EXPECT_EQ(blowFrames, (std::vector<int>{16, 48, 80}));
    // Blows come 32 frames apart, so a fourth would fall on frame 112, past the 100 frames run
    // here.
    EXPECT_EQ(mixer->playCount("punch"), 3u);
}

TEST_F(EnemyMeleeTest, TheBlowIsArmedWithTheEnemyWeaponAndElementAtThePlayer) {
    engine::Object& enemy = makeBrawler();
    // Sixteen frames are exactly 0.25 s, enough for the first blow and too few for a second.
    for (int frame = 0; frame < 16; ++frame)
        attackFrame(enemy);
    const auto impacts = made<recordedImpact>();
    ASSERT_EQ(impacts.size(), 1u);
    const recordedImpact& blow = *impacts[0];
    ASSERT_TRUE(blow.wasArmed);
    EXPECT_EQ(blow.armed.owner, enemy.getComponent<enemyProperties>());
    EXPECT_EQ(blow.armed.weaponIndex, 0);
    // makeAttacker set element 4. An unarmed record holds -1 for both indices and true for the
    // chain flag, so these checks cannot pass on defaults.
    EXPECT_EQ(blow.armed.elementIndex, 4);
    EXPECT_FALSE(blow.armed.isChainEffect);
    EXPECT_LT(engine::distance(blow.transform().position(), playerAt()), 1e-4f);
    EXPECT_TRUE(melee->hitParticle->getComponent<engine::ParticleEmitter>()->playing());
}

TEST_F(EnemyMeleeTest, StandsFacingThePlayerWhileAttackingAndWalksAgainAfterwards) {
    engine::Object& enemy = makeBrawler();
    for (int frame = 0; frame < 20; ++frame)
        attackFrame(enemy);
    // dur is 20/64 s now: the agent is released 1 - 20/64 s (44 frames) after the last blow.
    EXPECT_TRUE(melee->AI->isStopped());
    EXPECT_TRUE(melee->anim->getBool("TargetMode"));
    EXPECT_TRUE(melee->anim->getBool("VectorZero"));
    // Height is left out, since the enemy only turns about the vertical axis; a dot product of
    // 0.99 allows about 8 degrees of error.
    const engine::Vec3 toPlayer = playerAt() - enemy.transform().position();
    EXPECT_GT(
        engine::dot(enemy.transform().forward(), engine::normalized({toPlayer.x, 0, toPlayer.z})),
        0.99f);
    // 42 frames stay just short of the 44-frame release and 45 are just past it, which leaves a
    // little room for rounding.
    step(42);
    EXPECT_TRUE(melee->AI->isStopped());
    step(3);
    EXPECT_FALSE(melee->AI->isStopped());
    EXPECT_FALSE(melee->anim->getBool("TargetMode"));
    EXPECT_FALSE(melee->anim->getBool("VectorZero"));
    EXPECT_EQ(melee->dur, 0.0f);
    EXPECT_FALSE(melee->hitParticle->getComponent<engine::ParticleEmitter>()->playing());
}

TEST_F(EnemyMeleeTest, ADisabledAttackNoLongerListens) {
    engine::Object& enemy = makeBrawler();
    melee->setEnabled(false);
    // A listening attack would have landed its first blow on frame 16, well within these 40
    // frames.
    for (int frame = 0; frame < 40; ++frame)
        attackFrame(enemy);
    EXPECT_TRUE(made<recordedImpact>().empty());
    EXPECT_FALSE(melee->AI->isStopped());
}

TEST_F(EnemyMeleeTest, AnImpactTemplateWithoutAnImpactIsRefusedByName) {
    engine::Object& enemy = makeAttacker([](engine::Object& root) {
        engine::Object& effect = root.createChild("blow");
        effect.addComponent<engine::ParticleEmitter>();
        auto& blow = root.addComponent<enemyMelee>();
        blow.hitParticle = &effect;
        // This template builds a collider but no impactArming component, so there is nothing to
        // arm when the blow lands.
        blow.ImpactCollider = std::make_shared<const engine::Template>(
            "dud", [](engine::Object& r) { r.addComponent<engine::SphereCollider>(); });
        blow.attackAnimLength = 1.0f;
    });
    engine::testing::LogCapture log;
    // The blow is due on frame 16. The refusal must reach the log with the template's name and
    // must not escape from the frame as an exception.
    for (int frame = 0; frame < 20; ++frame)
        attackFrame(enemy);
    EXPECT_NE(log.text().find("'dud'"), std::string::npos) << log.text();
}

}  // namespace
}  // namespace game::testing
