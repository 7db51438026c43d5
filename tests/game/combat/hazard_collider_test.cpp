#include "game/combat/hazard_collider.h"

#include <gtest/gtest.h>

#include <memory>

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
        props->hazardDuration = hazardSeconds;
        engine::Object& made = runtime.scene().instantiate(area, at);
        auto& hazard = *made.getComponent<hazardCollider>();
        hazard.Init(props, 0, 1, false);
        return hazard;
    }

    const engine::Template area{
        "hazard", [](engine::Object& root) {
            auto& sphere = root.addComponent<engine::SphereCollider>();
            sphere.isTrigger = true;
            sphere.radius = 3.0f;
            auto& hazard = root.addComponent<hazardCollider>();
            auto& flames = root.createChild("flames").addComponent<engine::ParticleEmitter>();
            flames.looping = false;
            hazard.particles.emplace_back(&flames);
        }};
};

TEST_F(HazardColliderTest, LivesItsOwnersHazardTimePlusItsExtraSeconds) {
    struct Case {
        int32_t hazardSeconds;
        int framesAlive;  // 1/64 s frames before its end
    };
    for (const Case& c : {Case{0, 54}, Case{2, 182}}) {
        hazardCollider& hazard = makeHazard({20, 1, 20}, c.hazardSeconds);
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
    EXPECT_FALSE(hazard.ExplosionParticle) << "an area plays only its own emitters";
    auto* collider = enemy.getComponent<engine::Collider>();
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
