/*
 * Checks damaging areas that are created from a template and then armed with the player's
 * properties. The fixture prepares the primary weapon, and each test instantiates an area, calls
 * Init and watches its life, its effects or the damage it deals. Time advances in frames of 1/64
 * s. Because areas remove themselves, tests that outlast one hold it through a Ref, which turns
 * false once the object is gone.
 */
#include "game/combat/hazard_collider.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "damage_fixture.h"
#include "engine/particles/particle_emitter.h"

namespace game::testing {
namespace {

class HazardColliderTest : public DamageFixture {
  protected:
    HazardColliderTest() {
        characterSheet::loadout[0]->Damage = 50;
        characterSheet::loadout[0]->explosion = true;
        step();
    }

    // A hazard of radius 3 with one looping emitter, armed by the player's primary weapon.
    hazardCollider& makeHazard(engine::Vec3 at, int32_t hazardSeconds) {
        // Has to be set before Init, which reads the owner's hazard time while arming the area.
        props->hazardDuration = hazardSeconds;
        engine::Object& made = runtime.scene().instantiate(area, at);
        auto& hazard = *made.getComponent<hazardCollider>();
        hazard.Init(props, 0, 1, false);
        return hazard;
    }

    // The area's own emitters, with the two the explosion flag plays unless `withBlasts` is off.
    static engine::Template areaOf(bool withBlasts) {
        // The flag is captured by value because the template runs this function later, at each
        // instantiation, when areaOf has already returned.
        return engine::Template("hazard", [withBlasts](engine::Object& root) {
            auto& sphere = root.addComponent<engine::SphereCollider>();
            sphere.isTrigger = true;
            sphere.radius = 3.0f;
            auto& hazard = root.addComponent<hazardCollider>();
            auto& flames = root.createChild("flames").addComponent<engine::ParticleEmitter>();
            flames.looping = false;
            hazard.particles.emplace_back(&flames);
            if (!withBlasts) return;
            hazard.BigExplosionParticle =
                &root.createChild("blast").addComponent<engine::ParticleEmitter>();
            hazard.ExplosionParticle =
                &root.createChild("sparks").addComponent<engine::ParticleEmitter>();
        });
    }

    const engine::Template area = areaOf(true);
};

TEST_F(HazardColliderTest, AnAreaWithoutTheEffectsOfItsOwnersFlagsIsRefusedWhenArmed) {
    const engine::Template bare = areaOf(false);
    engine::Ref<engine::Object> made = &runtime.scene().instantiate(bare, {3, 1, 3});
    try {
        made->getComponent<hazardCollider>()->Init(props, 0, 1, false);
        FAIL() << "armed without its explosion effects";
    } catch (const std::invalid_argument& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("'hazard'"), std::string::npos) << message;
        EXPECT_NE(message.find("BigExplosionParticle, ExplosionParticle"), std::string::npos)
            << message;
    }
    // The removal is only complete after a frame, so the Ref is checked after this step and not in
    // the catch block.
    step();
    EXPECT_FALSE(made) << "the refused area is removed";
}

TEST_F(HazardColliderTest, LivesItsOwnersHazardTimePlusItsExtraSeconds) {
    struct Case {
        int32_t hazardSeconds;
        int framesAlive;  // 1/64 s frames before its end
    };
    // With 0 s the area is alive after 54 frames and gone after 56, which puts the extra time at
    // roughly 0.84 to 0.88 s. With 2 s the count grows by 2 * 64 = 128 frames, to 182.
    for (const Case& c : {Case{0, 54}, Case{2, 182}}) {
        hazardCollider& hazard = makeHazard({20, 1, 20}, c.hazardSeconds);
        // The plain references to the hazard and its emitter must not be used once the area has
        // ended, so the later checks read this Ref.
        engine::Ref<engine::Object> made = &hazard.object();
        const engine::ParticleEmitter& flames = *hazard.particles[0];
        EXPECT_FLOAT_EQ(flames.duration(), static_cast<float>(c.hazardSeconds));
        EXPECT_TRUE(flames.playing() || c.hazardSeconds == 0);
        step(c.framesAlive);
        EXPECT_TRUE(made) << c.hazardSeconds << " s";
        step(2);
        EXPECT_FALSE(made) << c.hazardSeconds << " s";
    }
}

TEST_F(HazardColliderTest, KeepsItsRadiusAndHitsEachVictimOnceUntilItsBurnEnds) {
    engine::Object& enemy = makeTarget({3, 1, 3}, {.element = 1});
    hazardCollider& hazard = makeHazard({3, 1, 3}, 3);
    EXPECT_FLOAT_EQ(hazard.col->radius, 3.0f);
    ASSERT_TRUE(hazard.ExplosionParticle);
    EXPECT_EQ(&hazard.ExplosionParticle->object(), &hazard.transform().find("sparks")->object())
        << "an area plays only its own emitters";
    auto* collider = enemy.getComponent<engine::Collider>();
    // Set after arming, so that the sums below start from 40 whatever the weapon gave. The first
    // contact takes 44 and the second nothing. After forget the same enemy can be hit again and
    // loses 48, which leaves 1000 - 92 = 908.
    hazard.dmg = 40;
    hazard.explosion = false;
    hazard.onTriggerEnter(*collider);
    hazard.onTriggerEnter(*collider);
    EXPECT_EQ(healthOf(enemy), 1000 - 44);
    hazard.forget(enemy);
    hazard.onTriggerEnter(*collider);
    EXPECT_EQ(healthOf(enemy), 1000 - 44 - 48) << "again, from the raised damage";
}

}  // namespace
}  // namespace game::testing
