/*
 * Checks how combatants lose and regain health, and what follows from a death. Tests place enemies
 * with exact numbers, or use the wounded player from the fixture, then call the health component
 * directly and read the result from the combatant's properties. Direct damage shows at once,
 * whereas burns, drops, removal and retargeting need frames, at 64 to the second. Difficulty and
 * the current target are static state, so tests that depend on them set them first.
 */
#include "game/combat/health.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "damage_fixture.h"
#include "engine/animation/animator.h"
#include "engine/physics/capsule_collider.h"

namespace game::testing {
namespace {

class HealthTest : public DamageFixture {
  protected:
    // A drop template: an object named `name`.
    static std::shared_ptr<const engine::Template> marker(const std::string& name) {
        // The builder adds nothing, since the tests only count drops by name.
        return std::make_shared<const engine::Template>(name, [](engine::Object&) {});
    }

    size_t count(const std::string& name) {
        size_t n = 0;
        // Looks at root objects only, so a drop parented to something else would not be counted.
        // Objects already marked for destruction are skipped, although they are still listed.
        for (engine::Object* o : runtime.scene().rootObjects())
            if (o->name() == name && !o->destroying()) ++n;
        return n;
    }
};

TEST_F(HealthTest, ADirectHitLosesTheVictimsArmorAndNeverHeals) {
    struct Case {
        int32_t value, armor, lost;
    };
    // The loss is value minus armor, never below zero: 200 - 167 = 33, while 128 - 167 gives 0.
    // Negative armor adds, so 10 becomes 15. The largest int32_t is cut to 999999999, and the
    // victim's 2000000000 health lets it survive even that while still fitting in int32_t.
    const Case cases[] = {{128, 167, 0}, {200, 167, 33},
                          {167, 167, 0}, {40, 0, 40},
                          {10, -5, 15},  {std::numeric_limits<int32_t>::max(), 0, 999999999}};
    for (const Case& c : cases) {
        engine::Object& enemy = makeTarget({3, 1, 3}, {.health = 2000000000, .armor = c.armor});
        enemy.getComponent<health>()->applyDamage(c.value);
        EXPECT_EQ(2000000000 - healthOf(enemy), c.lost) << c.value << " against armor " << c.armor;
        runtime.scene().destroy(enemy);
    }
}

TEST_F(HealthTest, ABurnTicksAtOnceThenEverySecondAfterResistanceAndBurnArmor) {
    engine::Object& enemy = makeTarget({3, 1, 3}, {.DOTArmor = 30, .statusResistance = 1});
    step();
    // Each tick takes 40 - 30 = 10, and resistance shortens 3 s to 2 ticks. The first lands within
    // this call (990), the second 64 frames later (980).
    enemy.getComponent<health>()->applyDOT(40, 3, nullptr);
    EXPECT_EQ(healthOf(enemy), 990);
    step(63);
    EXPECT_EQ(healthOf(enemy), 990);
    step(1);
    EXPECT_EQ(healthOf(enemy), 980);
    step(200);
    EXPECT_EQ(healthOf(enemy), 980) << "two ticks in all";
}

TEST_F(HealthTest, ABurnNoLongerThanTheResistanceOrWeakerThanBurnArmorTakesNothing) {
    struct Case {
        int32_t value, sec, DOTArmor, resistance;
    };
    // The three rows leave a duration of 2 - 2 = 0 s, a duration of 1 - 3 = -2 s, and a tick of 25
    // - 30 = -5. None of them may hurt or heal.
    for (const Case& c : {Case{40, 2, 0, 2}, Case{40, 1, 0, 3}, Case{25, 4, 30, 0}}) {
        engine::Object& enemy =
            makeTarget({3, 1, 3}, {.DOTArmor = c.DOTArmor, .statusResistance = c.resistance});
        step();
        enemy.getComponent<health>()->applyDOT(c.value, c.sec, nullptr);
        step(300);
        EXPECT_EQ(healthOf(enemy), 1000) << c.value << " for " << c.sec << " s";
        runtime.scene().destroy(enemy);
    }
}

TEST_F(HealthTest, HealingIsAPercentOfTheCurrentHealthCappedAtTheMaximum) {
    struct Case {
        int32_t current, percent, healed;
    };
    // The gain is a share of the current health: 200 gains 50, and 700 would gain 175 but stops at
    // 753. Fractions are dropped, so 33 % of 3 is 0.99 and heals nothing.
    for (const Case& c : {Case{200, 25, 250}, Case{700, 25, 753}, Case{753, 50, 753},
                          Case{3, 33, 3}, Case{1, 100, 2}}) {
        engine::Object& enemy = makeTarget({3, 1, 3}, {.health = c.current});
        auto& hp = *enemy.getComponent<health>();
        // makeTarget makes the starting health the maximum as well, which would leave no room to
        // heal.
        hp.maxHealth = 753;
        hp.heal(c.percent);
        EXPECT_EQ(healthOf(enemy), c.healed) << c.percent << " % of " << c.current;
        runtime.scene().destroy(enemy);
    }
}

TEST_F(HealthTest, TheKilledEnemyLeavesTheFightOnceAndIsRemovedFiveSecondsLater) {
    // At this pairing the protocol drop is certain, so exactly one drop can be expected below.
    gameManager::difficultyModifier = 2;
    PlayFabSaves::highestDifficulty = 2;
    engine::Object& enemy = makeTarget({3, 1, 3}, {.health = 50});
    engine::Object& other = makeTarget({-6, 1, -6});
    enemy.getComponent<enemyProperties>()->protocolDrop = marker("protocol");
    step();
    ASSERT_EQ(aim->allEnemies.size(), 2u);
    aim->lockedEnemy = &other;
    engine::Ref<engine::Object> dying = &enemy;

    enemy.getComponent<health>()->applyDamage(60);
    // Arrives before any frame has passed, when the dead enemy is still in the scene. It must not
    // start the death a second time.
    enemy.getComponent<health>()->applyDamage(60);
    step();
    EXPECT_EQ(count("protocol"), 1u) << "one set of drops, however often it is hit";
    ASSERT_EQ(aim->allEnemies.size(), 1u);
    EXPECT_EQ(aim->allEnemies[0].get(), &other);
    EXPECT_FALSE(aim->lockedEnemy) << "a lock on another enemy is cleared too";
    EXPECT_FALSE(enemy.getComponent<enemyPathing>()->isAlive);
    EXPECT_TRUE(enemy.getComponent<engine::NavAgent>()->isStopped());
    EXPECT_TRUE(enemy.getComponent<engine::Animator>()->getBool("die"));
    EXPECT_FALSE(enemy.getComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_FALSE(enemy.getComponent<engine::RigidBody>()->useGravity());
    // Stops just short of five seconds, at 317 frames after the step above, and the next three
    // frames cross the limit.
    step(5 * 64 - 3);
    EXPECT_TRUE(dying);
    step(3);
    EXPECT_FALSE(dying);
}

TEST_F(HealthTest, ProtocolsDropFromTheSecondDifficultyEveryKillWhileTheBestIsTwoOrLess) {
    struct Case {
        int32_t difficulty, highest;
        bool everyKill;
    };
    for (const Case& c : {Case{1, 2, false}, Case{2, 2, true}, Case{1, 0, false}}) {
        gameManager::difficultyModifier = c.difficulty;
        PlayFabSaves::highestDifficulty = c.highest;
        std::vector<health*> victims;
        // Six kills per row make it unlikely that a drop left to chance would pass for a certain
        // one, or for none.
        for (int i = 0; i < 6; ++i) {
            engine::Object& enemy = makeTarget({3.0f + i, 1, 3}, {.health = 1});
            enemy.getComponent<enemyProperties>()->protocolDrop = marker("protocol");
            victims.push_back(enemy.getComponent<health>());
        }
        step();
        for (health* victim : victims)
            victim->applyDamage(5);
        step();
        EXPECT_EQ(count("protocol"), c.everyKill ? 6u : 0u)
            << "difficulty " << c.difficulty << ", best " << c.highest;
        // Six seconds outlast the five for which a body remains, so no enemy of this row is left
        // for the next. The drops do not vanish by themselves and are destroyed below, or they
        // would be counted again.
        step(6 * 64);
        for (engine::Object* o : runtime.scene().rootObjects())
            if (o->name() == "protocol") runtime.scene().destroy(*o);
    }
}

TEST_F(HealthTest, EquipmentDropsEveryKillAtFullChanceOnlyAboveTheFifthDifficulty) {
    // Difficulty 5 runs first and must leave nothing, so the single drop counted at 6 can only
    // come from the second kill.
    for (int32_t difficulty : {5, 6}) {
        gameManager::difficultyModifier = difficulty;
        engine::Object& enemy = makeTarget({3, 1, 3}, {.health = 1});
        auto& record = *enemy.getComponent<enemyProperties>();
        record.dropChance = 100;
        record.lootDrop = marker("equipment");
        step();
        enemy.getComponent<health>()->applyDamage(5);
        step();
        EXPECT_EQ(count("equipment"), difficulty > 5 ? 1u : 0u) << "difficulty " << difficulty;
    }
}

TEST_F(HealthTest, KillingTheTargetMovesTheTargetOnAQuarterSecondLater) {
    engine::Object& enemy = makeTarget({2, 1, 2}, {.health = 1});
    engine::Object& next = makeTarget({8, 1, 8});
    step();
    gameManager::nearestEnemy = &enemy;
    enemy.getComponent<health>()->applyDamage(5);
    // A quarter of a second is 16 frames, and two more give the change time to show.
    step(18);
    EXPECT_EQ(gameManager::nearestEnemy.get(), &next);
}

TEST_F(HealthTest, ThePlayerCarriesItsHealthAndWritesItBackEveryFrame) {
    EXPECT_EQ(props->health, characterSheet::maxHealth - kWound);
    EXPECT_EQ(player().getComponent<health>()->maxHealth, characterSheet::maxHealth);
    // Adding the armor to the hit leaves a loss of exactly 7, whatever armor the player has.
    player().getComponent<health>()->applyDamage(props->armor + 7);
    step();
    EXPECT_EQ(characterSheet::currentHealth, characterSheet::maxHealth - kWound - 7);
}

TEST_F(HealthTest, ThePlayersDeathOpensTheGameOverWindowEveryTimeAndReviveUndoesIt) {
    engine::Object& window = runtime.scene().createObject("gameOver");
    window.setActive(false);
    gameManager::gameOverWindow = &window;
    auto& hp = *player().getComponent<health>();

    hp.applyDamage(1000000);
    EXPECT_TRUE(window.activeSelf());
    EXPECT_FALSE(steering->isAlive);
    EXPECT_TRUE(player().getComponent<engine::Animator>()->getBool("die"));
    EXPECT_FALSE(player().getComponent<engine::CapsuleCollider>()->enabled());
    // Closed by hand, so that seeing it open again proves the second hit did it.
    window.setActive(false);
    hp.applyDamage(1);
    EXPECT_TRUE(window.activeSelf()) << "a later hit on the dead player shows it again";

    hp.revivePlayer();
    EXPECT_TRUE(steering->isAlive);
    EXPECT_FALSE(player().getComponent<engine::Animator>()->getBool("die"));
    EXPECT_TRUE(player().getComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_TRUE(player().getComponent<engine::RigidBody>()->useGravity());
    EXPECT_EQ(props->health, characterSheet::maxHealth);
    // Read without stepping a frame, so the revival itself must write the full health back and not
    // leave it to the per-frame copy.
    EXPECT_EQ(characterSheet::currentHealth, characterSheet::maxHealth);
}

}  // namespace
}  // namespace game::testing
