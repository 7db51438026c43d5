/*
 * Fires one particle from a gun on the player into an enemy and checks the impact that appears
 * where it strikes. The fixture wires an emitter, a particleController and a spark with sound, and
 * shootAnEnemy plays the emitter and steps until a recordedImpact exists. The recorded arguments
 * then show which owner, weapon and element the controller passed on, and the enemy's body shows
 * whether it was pushed.
 */
#include "game/combat/particle_controller.h"

#include <gtest/gtest.h>

#include <memory>

#include "../enemies/attack_fixture.h"
#include "tests/engine/log_capture.h"

namespace game::testing {
namespace {

// A gun on the player that sends one colliding particle straight ahead when it plays.
class ParticleControllerTest : public AttackFixture {
  protected:
    ParticleControllerTest() {
        engine::Object& spark = runtime.scene().createObject("spark");
        spark.addComponent<engine::ParticleEmitter>();
        spark.addComponent<engine::AudioSource>("spark");
        engine::Object& gunObject = gameManager::playerReference->createChild("testGun");
        gunObject.transform().setLocalPosition({0.0f, 0.0f, 0.6f});
        // The world rotation is reset, so the gun points along +Z whichever way the player faces.
        gunObject.transform().setRotation(engine::kIdentity);
        auto& emitter = gunObject.addComponent<engine::ParticleEmitter>();
        // One particle, no spread and 30 m/s: it covers the 5 m to the enemy in about 0.17 s, well
        // within its lifetime of 1 s.
        emitter.bursts = {{0.0f, 1}};
        emitter.startSpeed = 30.0f;
        emitter.startLifetime = 1.0f;
        emitter.coneAngle = 0.0f;
        emitter.collides = true;
        gun = &emitter;
        controller = &gunObject.addComponent<particleController>();
        // Values other than 0, so a controller that passed defaults instead of its own indices
        // would be noticed.
        controller->weaponIndex = 1;
        controller->elementIndex = 5;
        controller->impactParticle = spark.getComponent<engine::ParticleEmitter>();
        controller->ImpactCollider = std::make_shared<const engine::Template>(impact);
        step();
    }

    // An enemy 5 m ahead of the gun; steps until the particle struck something.
    engine::Object& shootAnEnemy() {
        const engine::Vec3 muzzle = gun->transform().position();
        engine::Object& enemy = makeAttacker([](engine::Object&) {});
        enemy.transform().setPosition(muzzle + engine::Vec3{0.0f, 0.0f, 5.0f});
        step();
        gun->play();
        // Ends at the first impact. The bound of 60 frames matters when the template makes no
        // recordedImpact, as in the refusal test.
        for (int i = 0; i < 60 && made<recordedImpact>().empty(); ++i)
            step();
        return enemy;
    }

    engine::ParticleEmitter* gun = nullptr;
    particleController* controller = nullptr;
};

TEST_F(ParticleControllerTest, ArmsAnImpactOfTheRootsWeaponWhereTheParticleStruck) {
    engine::Object& enemy = shootAnEnemy();
    const auto impacts = made<recordedImpact>();
    ASSERT_EQ(impacts.size(), 1u);
    const recordedImpact& hit = *impacts[0];
    // The controller sits on a child object, yet the owner must be the record of the player above
    // it.
    EXPECT_EQ(hit.armed.owner, props);
    EXPECT_EQ(hit.armed.weaponIndex, 1);
    EXPECT_EQ(hit.armed.elementIndex, 5);
    EXPECT_FALSE(hit.armed.isChainEffect);
    // On the near side of the enemy's capsule (radius 0.4).
    EXPECT_NEAR(hit.transform().position().z, enemy.transform().position().z - 0.4f, 0.05f);
    EXPECT_TRUE(controller->impactParticle->playing());
    EXPECT_EQ(mixer->playCount("spark"), 1u);
    EXPECT_TRUE(enemy.getComponent<engine::RigidBody>()->isKinematic()) << "no knockback";
}

TEST_F(ParticleControllerTest, KnockbackBulletsOfThePlayersWeaponPushTheEnemyFromTheHit) {
    // Set on the weapon at index 1, the one the controller names.
    characterSheet::loadout[1]->knockbackBullets = true;
    engine::Object& enemy = shootAnEnemy();
    ASSERT_EQ(made<recordedImpact>().size(), 1u);
    // A push needs a body moved by forces and an agent that no longer steers it, so both have to
    // change.
    EXPECT_FALSE(enemy.getComponent<engine::RigidBody>()->isKinematic());
    EXPECT_FALSE(enemy.getComponent<engine::NavAgent>()->enabled());
}

TEST_F(ParticleControllerTest, AnImpactTemplateWithoutAnImpactIsRefusedByName) {
    controller->ImpactCollider = std::make_shared<const engine::Template>(
        "plainBall", [](engine::Object& root) { root.addComponent<engine::SphereCollider>(); });
    // Captures from before the shot, since the refusal happens while frames run and reaches the
    // test as logged text.
    engine::testing::LogCapture log;
    shootAnEnemy();
    EXPECT_NE(log.text().find("impact template 'plainBall'"), std::string::npos) << log.text();
}

}  // namespace
}  // namespace game::testing
