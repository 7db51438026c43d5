/*
 * Loads the shipped enemy kinds and checks their names, their behaviour in a short fight and the
 * refusal of faulty kinds. The templates are built from a file, a set of attack pieces and a table
 * of drops. The pieces used here carry recording components, so a test can tell from the objects
 * made during the fight whether a blow landed or something was thrown.
 */
#include "game/content/enemy_templates.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "../enemies/attack_fixture.h"
#include "../temp_file.h"
#include "engine/platform/random.h"
#include "game/enemies/enemy_melee.h"
#include "game/enemies/enemy_shoot.h"
#include "game/enemies/enemy_throw.h"

namespace game::testing {
namespace {

class EnemyTemplatesTest : public AttackFixture {
  protected:
    // The blow impact comes from the base fixture, while the throwable is built here as a trigger
    // sphere with a rigid body and a recording component.
    enemyAttackPieces pieces() const {
        return {std::make_shared<const engine::Template>(impact),
                std::make_shared<const engine::Template>("bomb", [](engine::Object& root) {
                    root.addComponent<engine::SphereCollider>().isTrigger = true;
                    root.addComponent<engine::RigidBody>();
                    root.addComponent<recordedThrowable>();
                })};
    }
    static enemyDrops drops() { return enemyDrops::load(enemyDrops::defaultFile()); }
};

TEST_F(EnemyTemplatesTest, EveryKindComesInEveryElementUnderTheNamesTheMapDataUses) {
    const enemyTemplates shipped(enemyTemplates::defaultFile(), pieces(), drops());
    // Three kinds in six colours give 18 names, so together with the lookups below this leaves no
    // room for an extra name.
    EXPECT_EQ(shipped.names().size(), 18u);
    for (const char* kind : {"brawler", "gunner", "lobber"}) {
        for (const char* colour : {"blue", "red", "green", "cyan", "orange", "purple"}) {
            EXPECT_TRUE(shipped.lookup()(std::string(kind) + "_" + colour))
                << kind << "_" << colour;
        }
    }
    // An unknown name yields an empty result and does not throw.
    EXPECT_FALSE(shipped.find("brawler_pink"));
}

TEST_F(EnemyTemplatesTest, ShippedEnemiesWalkAndAttackThePlayer) {
    const enemyTemplates shipped(enemyTemplates::defaultFile(), pieces(), drops());
    // Set before the enemies are made, because their health is expected to be the base of 60
    // scaled for difficulty 3.
    gameManager::difficultyModifier = 3;
    // A fixed seed makes the random choices in the fight repeat from run to run.
    runtime.random().reseed(11);
    const engine::Vec3 p = playerAt();
    engine::Object& brawler =
        runtime.scene().instantiate(*shipped.find("brawler_red"), p + engine::Vec3{6, 1, 0});
    engine::Object& gunner =
        runtime.scene().instantiate(*shipped.find("gunner_blue"), p + engine::Vec3{-14, 1, 0});
    engine::Object& lobber =
        runtime.scene().instantiate(*shipped.find("lobber_green"), p + engine::Vec3{0, 1, 12});
    // The index follows the order of the colours in the test above, counted from 0: red is 1 and
    // green is 2.
    EXPECT_EQ(brawler.getComponent<enemyProperties>()->elementalIndex, 1);
    EXPECT_EQ(brawler.getComponent<enemyProperties>()->health, enemyProperties::scaledStat(60, 3));
    EXPECT_EQ(lobber.getComponent<enemyProperties>()->elementalIndex, 2);
    // 64 frames a second for 15 s makes 960 frames, time for the enemies to walk up and attack.
    step(64 * 15);
    EXPECT_EQ(aim->allEnemies.size(), 3u);
    EXPECT_FALSE(made<recordedImpact>().empty()) << "the brawler never landed a blow";
    EXPECT_FALSE(made<recordedThrowable>().empty()) << "the lobber never threw";
    // The gunner starts about 14 units away, so ending within 10.5 shows that it approached.
    EXPECT_LT(engine::distance(gunner.transform().position(), p), 9.0f + 1.5f);
}

TEST_F(EnemyTemplatesTest, MalformedKindsAreRefusedNamingTheFileAndField) {
    struct Case {
        const char* kind;
        const char* field;
    };
    // The first case has an unknown attack, so its other fields may be left out. The second is a
    // throwing kind whose strModifier is written as 1.0, and the error has to name that field.
    const Case cases[] = {
        {R"({"name": "x", "attack": "kick"})", "attack"},
        {R"({"name": "x", "attack": "throw", "title": "X", "description": "", "health": 10,
             "armor": 0, "DOTArmor": 0, "damagePerBullet": 1, "speed": 10, "statusResistance": 0,
             "StatusDuration": 0, "hazardDuration": 0, "dropChance": 0, "ROF": 0, "ROFModifier": 0,
             "rangeFromTarget": 20, "attackAnimLength": 1, "radius": 0.5, "height": 2, "mass": 1,
             "acceleration": 8,
             "strModifier": 1.0, "yModifier": 1})",
         "strModifier"},
        // A kind must fall as what it looks like: a cylinder trunk has no body to fall as.
        {R"({"name": "x", "attack": "melee", "title": "X", "description": "", "health": 10,
             "armor": 0, "DOTArmor": 0, "damagePerBullet": 1, "speed": 10, "statusResistance": 0,
             "StatusDuration": 0, "hazardDuration": 0, "dropChance": 0, "ROF": 0, "ROFModifier": 0,
             "rangeFromTarget": 2, "attackAnimLength": 1, "radius": 0.5, "height": 2, "mass": 1,
             "acceleration": 8, "look": {"trunk": "cylinder"}})",
         "look.trunk' must be a box, a capsule or a sphere"},
    };
    for (const Case& c : cases) {
        const auto path = tempFile("enemies.json");
        std::ofstream(path) << R"({"kinds": [)" << c.kind << "]}";
        try {
            enemyTemplates broken(path, pieces(), drops());
            // Ends the test at the first kind wrongly accepted, unlike a check that only records a
            // failure.
            FAIL() << "accepted " << c.kind;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(path.filename().string()), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

TEST_F(EnemyTemplatesTest, AMeleeKindWithoutABlowImpactIsRefused) {
    // The throwable stays valid and the file is the shipped one, so the null impact is the sole
    // cause. The fault lies in an argument and not in the file, hence invalid_argument and not
    // ContentError.
    EXPECT_THROW(
        enemyTemplates(enemyTemplates::defaultFile(), {nullptr, pieces().throwable}, drops()),
        std::invalid_argument);
}

}  // namespace
}  // namespace game::testing
