/*
 * Checks how an impact is armed, whom it hurts, what it adds to its damage and when it goes away.
 * The fixture gives the player's first weapon its damage and steps once, playerImpact instantiates
 * and arms an impact through Init, and hit calls the trigger handler directly, so damage can be
 * read without waiting for physics. The weapon sits in the global loadout while the damage figure
 * sits in the owner's record, so a changed Damage needs a frame before an impact sees it. Later
 * tests let frames pass to follow an impact's life and a burn.
 */
#include "game/combat/impact_collider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "damage_fixture.h"
#include "engine/particles/particle_emitter.h"
#include "game/combat/timed_life.h"

namespace game::testing {
namespace {

class ImpactColliderTest : public DamageFixture {
  protected:
    ImpactColliderTest() {
        // A tenth of 108 counts as 10, which gives the losses of 118, 128 and 138 expected below.
        // The step after it carries the damage into the player's record.
        primary().Damage = 108;
        step();
    }

    static weapon& primary() { return *characterSheet::loadout[0]; }

    // An impact of the player's primary weapon with element `element` at `position`.
    impactCollider& playerImpact(engine::Vec3 position, int32_t element = 2, bool chain = false) {
        // Init follows at once, with no frame between, so the caller gets an armed impact that has
        // not met anything yet and can still set burnParticle or dotDur before the first hit.
        engine::Object& made = runtime.scene().instantiate(impactTemplate, position);
        auto& impact = *made.getComponent<impactCollider>();
        impact.Init(props, 0, element, chain);
        return impact;
    }

    // Takes the place of the physics contact; the victim must carry a collider, because the result
    // of getComponent is dereferenced unchecked.
    static void hit(impactCollider& impact, engine::Object& victim) {
        impact.onTriggerEnter(*victim.getComponent<engine::Collider>());
    }

    // Holds only for an enemy that started with 1000 health.
    static int32_t lost(const engine::Object& enemy) { return 1000 - healthOf(enemy); }

    const std::shared_ptr<const engine::Template> burnEffect =
        std::make_shared<const engine::Template>("burn", [](engine::Object& root) {
            // The emitter loops, so it does not run out by itself and the burn tests can watch its
            // object being removed by the timed life.
            root.addComponent<engine::ParticleEmitter>().looping = true;
        });
};

// Each matching hit here adds two tenths, one for the element and one for explosion, and the
// raised damage is where the next victim starts: 108 + 10 + 10 = 128, then 128 + 12 + 12 = 152.
TEST_F(ImpactColliderTest, MatchingHitsAddTheirBonusesAndLaterVictimsStartHigher) {
    primary().explosion = true;
    step();
    engine::Object& first = makeTarget({3, 1, 3}, {.element = 2});
    engine::Object& second = makeTarget({4, 1, 3}, {.element = 2});
    impactCollider& impact = playerImpact({3, 1, 3});
    hit(impact, first);
    hit(impact, second);
    EXPECT_EQ(lost(first), 128);
    EXPECT_EQ(lost(second), 152);
    EXPECT_TRUE(props->BigExplosionParticle->playing());
}

TEST_F(ImpactColliderTest, EachFlagAddsItsTenthOnAMatchingEnemyOnly) {
    struct Case {
        bool lightningStrike, explosion;
        int32_t victimElement, lost;
    };
    // A match adds 10 and each raised flag 10 more, up to 108 + 30 = 138. Elements 3 and 5 differ
    // from the impact's 2, so even both flags together add nothing there.
    const Case cases[] = {{false, false, 2, 118},
                          {true, false, 2, 128},
                          {true, true, 2, 138},
                          {true, true, 3, 108},
                          {false, false, 5, 108}};
    for (const Case& c : cases) {
        primary().lightningStrike = c.lightningStrike;
        primary().explosion = c.explosion;
        engine::Object& enemy = makeTarget({3, 1, 3}, {.element = c.victimElement});
        // A fresh impact for each row, since a matching hit raises the damage that the same impact
        // deals next.
        hit(playerImpact({3, 1, 3}), enemy);
        EXPECT_EQ(lost(enemy), c.lost) << "strike " << c.lightningStrike << ", explosion "
                                       << c.explosion << ", element " << c.victimElement;
        runtime.scene().destroy(enemy);
    }
}

TEST_F(ImpactColliderTest, AnotherElementTakesPlainDamageButStillTheDebuffs) {
    primary().explosion = true;
    primary().DOTHealth = true;
    primary().debuffArmor = true;
    step();
    engine::Object& enemy = makeTarget({3, 1, 3}, {.element = 4});
    hit(playerImpact({3, 1, 3}), enemy);
    EXPECT_EQ(lost(enemy), 108);
    EXPECT_FALSE(props->BigExplosionParticle->playing());
    EXPECT_EQ(enemy.getComponent<enemyProperties>()->debuffArmor, 1);
    // Burn ticks come at 0, 1 and 2 s, so a burn started by the hit would have shown by now.
    step(64 * 4);
    EXPECT_EQ(lost(enemy), 108) << "no burn";
}

TEST_F(ImpactColliderTest, AChainImpactDealsPlainDamageWithoutDebuffs) {
    primary().debuffArmor = true;
    primary().lightningStrike = true;
    step();
    engine::Object& armored = makeTarget({3, 1, 3}, {.armor = 50, .element = 2});
    engine::Object& bare = makeTarget({4, 1, 3}, {.element = 2});
    // Set after the step, because a frame would derive the value from the weapon's 108 again. With
    // no frame before the hits the chain impact deals 40: an armor of 50 leaves nothing of it, and
    // the bare enemy loses all 40 with no tenth for its matching element.
    props->weaponDMG[0] = 40;
    impactCollider& impact = playerImpact({3, 1, 3}, 2, true);
    hit(impact, armored);
    hit(impact, bare);
    EXPECT_EQ(lost(armored), 0);
    EXPECT_EQ(lost(bare), 40);
    EXPECT_EQ(armored.getComponent<enemyProperties>()->debuffArmor, 0);
    EXPECT_FLOAT_EQ(impact.col->radius, impact.normalSize) << "a chain impact is never wide";
}

TEST_F(ImpactColliderTest, OnlyTheAreaFlagsWidenAPlainImpact) {
    struct Case {
        bool explosion, DOTHealth, lightningStrike, lightningNova, deathNova, wide;
    };
    // The last row raises both novas and still expects the normal radius; each of the other three
    // flags is enough alone to widen it.
    const Case cases[] = {{false, false, false, false, false, false},
                          {true, false, false, false, false, true},
                          {false, true, false, false, false, true},
                          {false, false, true, false, false, true},
                          {false, false, false, true, true, false}};
    for (const Case& c : cases) {
        primary().explosion = c.explosion;
        primary().DOTHealth = c.DOTHealth;
        primary().lightningStrike = c.lightningStrike;
        primary().lightningNova = c.lightningNova;
        primary().deathNova = c.deathNova;
        impactCollider& impact = playerImpact({20, 1, 20});
        EXPECT_FLOAT_EQ(impact.col->radius, c.wide ? impact.AOESize : impact.normalSize);
        EXPECT_TRUE(impact.col->enabled());
    }
}

TEST_F(ImpactColliderTest, NeverHitsItsOwnSideOrAnyoneTwice) {
    engine::Object& enemy = makeTarget({3, 1, 3}, {.element = 2});
    engine::Object& ally = makeTarget({4, 1, 3}, {.element = 2});
    impactCollider& own = playerImpact({0, 1, 0});
    const int32_t playerHealth = props->health;
    hit(own, player());
    hit(own, enemy);
    // The second call stands for a collider that reports the same enemy again; the loss must stay
    // at 108 + 10.
    hit(own, enemy);
    EXPECT_EQ(props->health, playerHealth);
    EXPECT_EQ(lost(enemy), 118);

    auto& enemyRecord = *enemy.getComponent<enemyProperties>();
    // From here the enemy's record owns the impact, so the sides swap: the ally is spared and the
    // player is hurt.
    enemyRecord.weaponDMG[0] = 30;
    engine::Object& blowObject = runtime.scene().instantiate(impactTemplate, {3, 1, 3});
    auto& blow = *blowObject.getComponent<impactCollider>();
    blow.Init(&enemyRecord, 0, 2, false);
    hit(blow, ally);
    hit(blow, enemy);
    EXPECT_EQ(lost(ally), 0);
    hit(blow, player());
    EXPECT_EQ(props->health, playerHealth - std::max(30 - props->armor, 0))
        << "no element bonus against the player";
}

TEST_F(ImpactColliderTest, WithoutAnOwnerItStaysDisabledAndIsNeverRemoved) {
    engine::Object& made = runtime.scene().instantiate(impactTemplate, {3, 1, 3});
    // A Ref turns false once its object is destroyed, so it can tell a removed impact from a kept
    // one.
    engine::Ref<engine::Object> kept = &made;
    made.getComponent<impactCollider>()->Init(nullptr, 0, 0, false);
    step(64);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(made.getComponent<impactCollider>()->col->enabled());
}

TEST_F(ImpactColliderTest, AFlagWhoseEffectIsMissingIsRefusedWhenArmed) {
    struct Case {
        bool weapon::*flag;
        engine::Ref<engine::ParticleEmitter> properties::*slot;
        const char* named;
    };
    // The explosion flag has two rows because it needs two effects, and emptying either slot must
    // make Init throw.
    const Case cases[] = {
        {&weapon::lightningStrike, &properties::lightningParticle, "lightningParticle"},
        {&weapon::explosion, &properties::BigExplosionParticle, "BigExplosionParticle"},
        {&weapon::explosion, &properties::explosionParticle, "ExplosionParticle"},
        {&weapon::lightningNova, &properties::lightiningNovaParticle, "LightningNovaParticle"},
        {&weapon::deathNova, &properties::deathNovaParticle, "DeathNovaParticle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        // Replacing the whole weapon drops the flag raised by the previous row, so only this row's
        // flag can ask for an effect.
        primary() = weapon{};
        primary().Damage = 108;
        primary().*c.flag = true;
        const engine::Ref<engine::ParticleEmitter> kept = props->*c.slot;
        props->*c.slot = {};
        engine::Ref<engine::Object> made = &runtime.scene().instantiate(impactTemplate, {3, 1, 3});
        try {
            made->getComponent<impactCollider>()->Init(props, 0, 2, false);
            ADD_FAILURE() << "armed without its effect";
        } catch (const std::invalid_argument& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("impact 'impact' armed by 'player'"), std::string::npos)
                << message;
            EXPECT_NE(message.find(c.named), std::string::npos) << message;
        }
        // Restored before the frame runs, so the next row starts with all its other effects in
        // place.
        props->*c.slot = kept;
        step();
        EXPECT_FALSE(made) << "the refused impact is removed";
    }
}

TEST_F(ImpactColliderTest, AnArmedImpactHitsWhatIsInsideAndIsGoneAfterItsLife) {
    engine::Object& enemy = makeTarget({3, 1, 3}, {.element = 2});
    step();
    engine::Ref<engine::Object> impact = &playerImpact({3, 1, 3}).object();
    // No call to hit here: the collider itself has to find an enemy that was inside it before it
    // was armed.
    step(4);
    EXPECT_EQ(lost(enemy), 118);
    // Ten frames in all since arming, and 0.15 s is 9.6 frames of 1/64 s.
    step(6);
    EXPECT_FALSE(impact) << "0.15 s is less than ten frames";
}

TEST_F(ImpactColliderTest, ABurnStartsAfterTheElementBonusAndItsEffectOutlivesIt) {
    primary().DOTHealth = true;
    step();
    engine::Object& enemy = makeTarget({3, 1, 3}, {.DOTArmor = 18, .element = 2});
    impactCollider& impact = playerImpact({3, 1, 3});
    impact.burnParticle = burnEffect;
    impact.dotDur = 3;
    hit(impact, enemy);
    // 118 direct, then ticks of 118 - 18 = 100 at 0, 1 and 2 s.
    EXPECT_EQ(lost(enemy), 218);
    EXPECT_TRUE(props->DOTexplosionParticle->playing());
    // Two frames past 3 s, so a wrong fourth tick at 3 s would show. The right sum is 118 + 3 x
    // 100 = 418.
    step(64 * 3 + 2);
    EXPECT_EQ(lost(enemy), 418);
    const engine::Transform* effect = enemy.transform().find("burn");
    ASSERT_NE(effect, nullptr);
    // The burn lasts 3 s but its effect 5 s, so it is still found here and is gone two seconds
    // later.
    EXPECT_FLOAT_EQ(effect->object().getComponent<timedLife>()->destroyDelay, 5.0f);
    step(64 * 2);
    EXPECT_EQ(enemy.transform().find("burn"), nullptr);
}

TEST_F(ImpactColliderTest, ABurnNoLongerThanTheResistanceStillShowsItsEffect) {
    primary().DOTHealth = true;
    step();
    engine::Object& enemy = makeTarget({3, 1, 3}, {.statusResistance = 2, .element = 2});
    // Placed away from the enemy, so the hit made by hand is the only one while frames pass.
    impactCollider& impact = playerImpact({20, 1, 20});
    impact.burnParticle = burnEffect;
    // 2 s less a resistance of 2 leaves no time for a tick, not even the one at 0 s, yet the
    // effect is still attached.
    impact.dotDur = 2;
    hit(impact, enemy);
    EXPECT_EQ(lost(enemy), 118) << "the direct hit only";
    ASSERT_NE(enemy.transform().find("burn"), nullptr);
    step(64 * 4 + 2);
    EXPECT_EQ(enemy.transform().find("burn"), nullptr);
    EXPECT_EQ(lost(enemy), 118);
}

}  // namespace
}  // namespace game::testing
