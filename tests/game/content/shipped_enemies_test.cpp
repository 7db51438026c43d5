// The shipped enemies, made from the level's content, against the shipped player on open
// ground: every kind hurts an unarmored player, a lobbed bomb bursts by the player, even from
// point blank, and a dead enemy falls as a ragdoll and leaves the drops its roll gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../enemies/attack_fixture.h"
#include "engine/platform/random.h"
#include "game/combat/health.h"
#include "game/combat/impact_collider.h"
#include "game/combat/powerup.h"
#include "game/combat/ragdoll_script.h"
#include "game/content/level_content.h"

namespace game::testing {
namespace {

class ShippedEnemiesTest : public EnemyFixture {
  protected:
    // Serves two ends: as the player's health it outlasts the many attacks of one test, and as
    // damage it kills an enemy in one blow.
    static constexpr int32_t kPlentyOfHealth = 1000000;

    // The seed and the sheet's values are set before the level and the player are made, and ten
    // steps then pass before a test spawns its first enemy.
    ShippedEnemiesTest() {
        runtime.random().reseed(1);
        characterSheet::armor = 0;
        characterSheet::maxHealth = characterSheet::currentHealth = kPlentyOfHealth;
        makeLevel();
        makePlayer();
        step(10);
    }

    // Places the enemy the given distance along x from the player and 0.1 above the player's
    // position. An unknown name throws, so a renamed recipe fails with that name in the message
    // and not through an empty recipe.
    engine::Object& spawn(const std::string& name, float distance) {
        const auto recipe = levelContent::shipped().enemies().find(name);
        if (!recipe) throw std::invalid_argument("no shipped enemy " + name);
        return runtime.scene().instantiate(*recipe, playerAt() + engine::Vec3{distance, 0.1f, 0});
    }

    engine::Vec3 playerAt() const { return gameManager::playerReference->transform().position(); }
    int32_t playerHealth() const { return props->health; }
};

// Where an enemy walks and when it attacks are drawn at random (a lobber throws only when it
// reaches a wander spot), so the cases run under several seeds.
TEST_F(ShippedEnemiesTest, EveryKindHurtsAnUnarmoredPlayerWithinTenSeconds) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        // Reseeded once per seed, not per case: the nine cases under a seed draw from one running
        // sequence. Adding, removing or reordering kinds or difficulties therefore changes the
        // draws of the cases after it.
        runtime.random().reseed(seed);
        for (const char* kind : {"brawler_red", "gunner_blue", "lobber_green"}) {
            for (int32_t difficulty : {1, 6, 15}) {
                SCOPED_TRACE(std::string(kind) + " at difficulty " + std::to_string(difficulty) +
                             ", seed " + std::to_string(seed));
                gameManager::difficultyModifier = difficulty;
                // Held through a Ref because the enemy may be gone by the end of the wait; the
                // check before destroy then skips it.
                engine::Ref<engine::Object> enemy = &spawn(kind, 10.0f);
                // The player is not healed between cases, so each one compares with the health at
                // its own start.
                const int32_t before = playerHealth();
                // At 64 steps a second this allows 640 steps, the ten seconds of the test's name.
                EXPECT_TRUE(stepUntil([&] { return playerHealth() < before; }, 64 * 10));
                if (enemy) runtime.scene().destroy(*enemy);
                step();
            }
        }
    }
}

TEST_F(ShippedEnemiesTest, ALobbedBombBurstsBesideThePlayerFromPointBlankToLongRange) {
    auto& driver = runtime.scene().createObject("driver").addComponent<attackDriver>();
    for (float distance : {0.9f, 6.0f, 12.0f, 20.0f}) {
        SCOPED_TRACE(distance);
        engine::Object& lobber = spawn("lobber_purple", distance);
        // The lobber's own pathing is switched off so that it neither wanders from the tested
        // distance nor picks its moment; the throw comes from the driver, which is given that
        // pathing and a single frame.
        lobber.getComponent<enemyPathing>()->setEnabled(false);
        step();
        const int32_t before = playerHealth();
        driver.pathing = lobber.getComponent<enemyPathing>();
        driver.framesLeft = 1;
        // Kept outside the lambda so that the bursts found by the last poll are still at hand for
        // the checks after the wait.
        std::vector<impactCollider*> bursts;
        ASSERT_TRUE(stepUntil(
            [&] {
                bursts = runtime.scene().findAll<impactCollider>();
                return !bursts.empty();
            },
            64 * 4))
            << "the bomb burst";
        // Reach is measured on the ground plane: x and z go into the distance, and height is
        // checked on its own. An offset of 3 and 4 counts as 5, whatever y is.
        const engine::Vec3 off = bursts[0]->transform().position() - playerAt();
        EXPECT_LT(std::hypot(off.x, off.z), bursts[0]->normalSize) << "it burst within reach";
        EXPECT_LT(bursts[0]->transform().position().y, 2.0f) << "on the ground or the player";
        EXPECT_TRUE(stepUntil([&] { return playerHealth() < before; }, 16)) << "the burst hurt";
        runtime.scene().destroy(lobber);
        // The burst has to be gone before the next distance, or the next wait would end at once on
        // this old one and measure the wrong bomb.
        ASSERT_TRUE(
            stepUntil([&] { return runtime.scene().findAll<impactCollider>().empty(); }, 64));
    }
}

TEST_F(ShippedEnemiesTest, ADeadEnemyFallsAsARagdollAndLeavesItsRolledDrops) {
    // Speed powerups are among the drops only with this perk. The fire rate perk stays unset,
    // which is why no powerupROF may turn up at the end.
    props->powerupSpeed = true;
    // The fixed seed matters to the result: with free rolls, twelve kills at 1 in 4 would miss a
    // speed powerup about 3% of the time (0.75^12), and at 1 in 5 a health pack about 7% (0.8^12).
    runtime.random().reseed(5);
    std::vector<std::string> dropped;
    for (int kill = 0; kill < 12; ++kill) {
        engine::Object& enemy = spawn("brawler_green", 30.0f);
        step();
        auto& ragdoll = *enemy.getComponent<RagdollScript>();
        ASSERT_FALSE(ragdoll.ragdollBody->activeSelf());
        enemy.getComponent<health>()->applyDamage(kPlentyOfHealth);
        // No step runs between the blow and these checks, so the swap from animated body to
        // ragdoll must happen within applyDamage itself.
        EXPECT_TRUE(ragdoll.ragdollBody->activeSelf());
        EXPECT_FALSE(ragdoll.animatedBody->activeSelf());
        step(3);
        // Each drop's flags must agree with its name in both directions, so a health pack that
        // also carried the speed buff would fail. Drops are destroyed once noted, which keeps them
        // from being counted again after the next kill.
        for (powerup* drop : runtime.scene().findAll<powerup>()) {
            dropped.push_back(drop->object().name());
            EXPECT_EQ(drop->speedBuff, drop->object().name() == "powerupSpeed");
            EXPECT_EQ(drop->healthPack, drop->object().name() == "healthPack");
            runtime.scene().destroy(drop->object());
        }
        step();
    }
    EXPECT_NE(std::ranges::find(dropped, "powerupSpeed"), dropped.end()) << "1 in 4 kills";
    EXPECT_NE(std::ranges::find(dropped, "healthPack"), dropped.end()) << "1 in 5 kills";
    EXPECT_EQ(std::ranges::find(dropped, "powerupROF"), dropped.end()) << "without the perk";
}

}  // namespace
}  // namespace game::testing
