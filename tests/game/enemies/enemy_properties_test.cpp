/*
 * Tests the enemy record: scaling of its base stats at creation, timed debuffs, knockback, and the
 * errors raised for an enemy that is set up wrongly. Base values are written by the designer
 * callback before creation, then scaled by gameManager::difficultyModifier and kept in the saved
 * fields. Debuffs lower the live values and restore them from the saved ones as frames pass.
 * Knockback switches the enemy between its navigation agent and the physics body.
 */
#include "game/enemies/enemy_properties.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "enemy_fixture.h"
#include "game/combat/targeting.h"

namespace game::testing {
namespace {

struct ScalingCase {
    int32_t base;
    int32_t difficulty;
    int32_t scaled;
};

TEST(EnemyScaling, GrowsWithTheDifficultyByTheSheetRounding) {
    // Difficulty 0 is not neutral: a base of 100 already becomes 316. Small bases hardly grow, so
    // 1 is still 1 at difficulty 50, and 0 stays 0.
    const ScalingCase cases[] = {{100, 0, 316},   {100, 1, 356}, {100, 5, 525}, {100, 10, 752},
                                 {100, 20, 1249}, {50, 3, 185},  {30, 0, 70},   {30, 10, 167},
                                 {20, 6, 76},     {9, 10, 16},   {5, 3, 7},     {1, 50, 1},
                                 {0, 40, 0}};
    for (const ScalingCase& c : cases) {
        EXPECT_EQ(enemyProperties::scaledStat(c.base, c.difficulty), c.scaled)
            << c.base << " at difficulty " << c.difficulty;
    }
}

class EnemyPropertiesTest : public EnemyFixture {
  protected:
    // An enemy with base armor 30, burn resistance 20, damage 50, speed 35 and a weapon of
    // ROF 60 and ROFModifier 2.
    enemyProperties& makeRecord(int32_t statusResistance = 0) {
        engine::Object& enemy = makeEnemy({0.0f, 1.0f, 0.0f}, [&](engine::Object& root) {
            // These are base values. They are set before the component is created, because scaling
            // happens once, at that moment.
            auto& record = *root.getComponent<enemyProperties>();
            record.health = 100;
            record.armor = 30;
            record.DOTArmor = 20;
            record.damagePerBullet = 50;
            record.speed = 35;
            record.statusResistance = statusResistance;
            record.Weapon[0]->ROF = 60;
            record.Weapon[0]->ROFModifier = 2;
        });
        return *enemy.getComponent<enemyProperties>();
    }
};

TEST_F(EnemyPropertiesTest, ScalesBaseStatsWhenCreatedAndSavesTheUndebuffedValues) {
    // The difficulty must be set before makeRecord; changing it later would not rescale an enemy
    // that exists.
    gameManager::difficultyModifier = 10;
    makeLevel();
    enemyProperties& record = makeRecord();
    // The same results as the table above gives for bases 100 and 30 at difficulty 10.
    EXPECT_EQ(record.health, 752);
    EXPECT_EQ(record.armor, 167);
    EXPECT_EQ(record.DOTArmor, enemyProperties::scaledStat(20, 10));
    EXPECT_EQ(record.weaponDMG[0], enemyProperties::scaledStat(50, 10));
    EXPECT_EQ(record.weaponDMG[1], 0);
    // Left as designed: the base damage, speed and weapon.
    EXPECT_EQ(record.damagePerBullet, 50);
    EXPECT_EQ(record.speed, 35);
    EXPECT_EQ(record.Weapon[0]->ROF, 60);
    // The saved fields hold the scaled values, not the designed ones, so a debuff that ends
    // returns armor to 167 and not to 30.
    EXPECT_EQ(record.savedArmor, 167);
    EXPECT_EQ(record.savedDMG, record.weaponDMG[0]);
    EXPECT_EQ(record.savedDOTArmor, record.DOTArmor);
    EXPECT_EQ(record.savedSpeed, 35);
    EXPECT_EQ(record.savedROF, 60);
}

TEST_F(EnemyPropertiesTest, EachDebuffLowersItsValueOnceWhileItRuns) {
    gameManager::difficultyModifier = 10;
    makeLevel();
    enemyProperties& record = makeRecord();
    const int32_t damage = record.savedDMG;
    const int32_t burn = record.savedDOTArmor;
    // One call starts five debuffs, each with its own flag, for 2 s. Among the flags, the first is
    // armor, the second speed and the fifth rate of fire.
    record.statusEffects(true, true, true, true, true, 2);
    // A second, overlapping set does not deepen the effect.
    record.statusEffects(true, true, true, true, true, 1);
    // The call itself only starts the debuffs; the lowered values are read after a frame has run.
    step();
    // Ten percent of 167 is 16.7, cut to 16 by integer division.
    EXPECT_EQ(record.armor, 151);  // 167 - 16
    EXPECT_EQ(record.speed, 30);
    EXPECT_EQ(record.weaponDMG[0], damage - damage * 10 / 100);
    EXPECT_EQ(record.DOTArmor, burn - burn * 10 / 100);
    // The rate of fire drops by three times the weapon's ROFModifier: 60 - 6 = 54.
    EXPECT_EQ(record.Weapon[0]->ROF, 60 - 3 * 2);
    step(64);  // 1 s: the shorter set has ended, the longer one still holds
    // The field counts the debuffs still running. It goes from 2 to 1 here, and armor stays
    // lowered until it reaches 0.
    EXPECT_EQ(record.debuffArmor, 1);
    EXPECT_EQ(record.armor, 151);
    // 131 frames have now run, past the 128 that make up 2 s.
    step(66);
    EXPECT_EQ(record.debuffArmor, 0);
    EXPECT_EQ(record.armor, 167);
    EXPECT_EQ(record.speed, 35);
    EXPECT_EQ(record.weaponDMG[0], damage);
    EXPECT_EQ(record.DOTArmor, burn);
    EXPECT_EQ(record.Weapon[0]->ROF, 60);
}

TEST_F(EnemyPropertiesTest, ResistanceAtOrAboveTheDurationLeavesOneFrame) {
    struct Case {
        int32_t dur;
        int32_t resistance;
    };
    makeLevel();
    // The time left is duration minus resistance: 0, 0 and -3. The counter still rises at once,
    // and the next frame brings it back to 0.
    for (const Case c : {Case{3, 3}, Case{0, 0}, Case{2, 5}}) {
        enemyProperties& record = makeRecord(c.resistance);
        record.statusEffects(false, true, false, false, false, c.dur);
        EXPECT_EQ(record.debuffSpeed, 1) << "dur " << c.dur << ", resistance " << c.resistance;
        step();
        EXPECT_EQ(record.debuffSpeed, 0) << "dur " << c.dur << ", resistance " << c.resistance;
    }
}

TEST_F(EnemyPropertiesTest, ResistanceShortensADebuffToTheWholeSecondsLeft) {
    makeLevel();
    enemyProperties& record = makeRecord(1);
    record.statusEffects(true, false, false, false, false, 3);
    // Duration 3 less resistance 1 leaves 2 s, or 128 frames: the debuff still holds at 127 and is
    // over by 129.
    step(127);  // just under 2 s
    EXPECT_EQ(record.debuffArmor, 1);
    step(2);
    EXPECT_EQ(record.debuffArmor, 0);
}

TEST_F(EnemyPropertiesTest, JoinsTheLivingEnemiesOnlyWhenThePlayerExists) {
    makeLevel();
    // This enemy runs its first frame without a player. It is not added later either, when the
    // player appears, so the list ends up holding only the late one.
    engine::Object& early = makeEnemy({5.0f, 1.0f, 0.0f});
    step();
    ASSERT_FALSE(gameManager::playerReference);
    makePlayer();
    step();
    ASSERT_TRUE(gameManager::playerReference);
    engine::Object& late = makeEnemy({-5.0f, 1.0f, 0.0f});
    step();
    ASSERT_EQ(aim->allEnemies.size(), 1u);
    EXPECT_EQ(aim->allEnemies[0].get(), &late);
    EXPECT_NE(aim->allEnemies[0].get(), &early);
}

TEST_F(EnemyPropertiesTest, KnockbackHandsTheBodyToPhysicsUntilItRests) {
    makeLevel();
    enemyProperties& record = makeRecord();
    step(10);
    const engine::Vec3 before = record.transform().position();
    // The source lies 1 unit towards negative x, so the push goes towards positive x, as the last
    // check expects.
    record.knockedBack(before + engine::Vec3{-1.0f, 0.0f, 0.0f});
    // While physics moves the body the agent has to be off, or both would be placing the same
    // object. They swap back together once the body rests.
    EXPECT_FALSE(record.rb->isKinematic());
    EXPECT_FALSE(record.agent->enabled());
    // 1/64 s frames are shorter than a physics step: the push must survive the first frame.
    step();
    EXPECT_FALSE(record.rb->isKinematic());
    ASSERT_TRUE(stepUntil([&] { return record.rb->isKinematic(); }, 64 * 10));
    EXPECT_TRUE(record.agent->enabled());
    EXPECT_GT(record.transform().position().x, before.x + 0.05f);
}

TEST_F(EnemyPropertiesTest, KnockbackOutOfReachEndsAtOnceWithTheAgentBack) {
    makeLevel();
    enemyProperties& record = makeRecord();
    step(10);
    const engine::Vec3 before = record.transform().position();
    // A source 20 units away is too far to push. The hand-over must still be undone within a few
    // frames, or the enemy would be left without its agent.
    record.knockedBack(before + engine::Vec3{-20.0f, 0.0f, 0.0f});
    ASSERT_TRUE(stepUntil([&] { return record.rb->isKinematic(); }, 8));
    EXPECT_TRUE(record.agent->enabled());
    EXPECT_NEAR(record.transform().position().x, before.x, 1e-3f);
}

TEST_F(EnemyPropertiesTest, AnEnemyWithoutARigidBodyIsRefusedByName) {
    // The template is written out here because makeEnemy gives each enemy a rigid body.
    const engine::Template bare("crawler", [](engine::Object& root) {
        root.addComponent<engine::NavAgent>();
        root.addComponent<enemyProperties>();
    });
    try {
        runtime.scene().instantiate(bare, engine::Vec3{0.0f});
        FAIL() << "an enemy without a rigid body was made";
    } catch (const std::logic_error& e) {
        // The message has to carry the template's name as well as the missing part, so that the
        // faulty enemy can be found from the text alone.
        EXPECT_NE(std::string(e.what()).find("'crawler'"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("rigid body"), std::string::npos) << e.what();
    }
}

TEST_F(EnemyPropertiesTest, ABaseThatCannotBeScaledNamesTheEnemyAndTheField) {
    try {
        makeEnemy({0.0f, 1.0f, 0.0f},
                  [](engine::Object& root) { root.getComponent<enemyProperties>()->armor = -30; });
        FAIL() << "a negative armor was scaled";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("'enemy'"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("armor -30"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace game::testing
