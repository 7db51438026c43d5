/*
 * Covers the equipment drop from its random roll to the moment the player takes it. The first two
 * tests call itemVariation thousands of times on one drop and check each item and the spread of
 * all of them. The third creates many drops to check the slot and beam each picks for itself. The
 * last two step the scene to follow a drop as it falls, arms, is touched and is sold. Rolled
 * values depend on the static character sheet, so tests that state numbers first assert the sheet
 * they were worked out from.
 */
#include "game/loot/loot_drop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "game/core/element.h"
#include "loot_fixture.h"

namespace game::testing {
namespace {

class LootDropTest : public LootFixture {};

TEST_F(LootDropTest, ModuleMainStatsAreSharesOfTheSheetAndRarityCountsTheSecondaryStats) {
    // The bounds in the table hold only for these sheet values: 16 to 106 is about 2 to 14 percent
    // of 753, and 1 to 7 is about the same share of 48.
    ASSERT_EQ(characterSheet::maxHealth, 753);
    ASSERT_EQ(characterSheet::armor, 48);
    lootDrop& drop = makeDrop();
    struct Case {
        int32_t slot;
        // A member pointer lets one loop read whichever stat is the main one for the slot.
        int32_t lootStats::*mainStat;
        int32_t low, high;
        const char* kind;
    };
    const Case cases[] = {
        {6, &lootStats::maxHealth, 16, 106, "Vitality Module ver"},
        {7, &lootStats::armor, 1, 7, "Resistance Module ver"},
        {8, &lootStats::dotArmor, 1, 7, "Stability Module ver"},
    };
    const std::regex version(
        "(Obsolete|Outdated|Low Spec|Lite|Performant|Superior) "
        "(Vitality|Resistance|Stability) Module ver[1-8]\\.[0-8]");
    for (const Case& c : cases) {
        std::set<int32_t> mains;
        std::map<int32_t, int> rarities;
        constexpr int rolls = 3000;
        for (int i = 0; i < rolls; ++i) {
            // As on a new drop: a secondary stat whose draw misses keeps its earlier value.
            for (int32_t* stat : {&drop.statusDuration, &drop.hazardDuration, &drop.speed,
                                  &drop.atkSpeed, &drop.statusRes})
                *stat = 0;
            const auto item = drop.itemVariation(c.slot);
            ASSERT_TRUE(item);
            mains.insert((*item).*c.mainStat);
            // Counts the stats above zero, not their sum: a speed of 2 with an atkSpeed of 1 makes
            // rarity 2, not 3.
            const int32_t secondaries = (item->statusDuration > 0) + (item->hazardDuration > 0) +
                                        (item->speed > 0) + (item->atkSpeed > 0) +
                                        (item->statusRes > 0);
            ASSERT_EQ(item->rarity, secondaries) << item->lootName;
            ASSERT_EQ(item->rarity, drop.rarityScore);
            // rfind with position 0 only matches at the start, so this asks whether the name
            // begins with the prefix of its rarity.
            ASSERT_EQ(item->lootName.rfind(lootDrop::rarityPrefix(item->rarity), 0), 0u)
                << item->lootName;
            ASSERT_NE(item->lootName.find(c.kind), std::string::npos) << item->lootName;
            ASSERT_TRUE(std::regex_match(item->lootName, version)) << item->lootName;
            for (int32_t v : {item->statusDuration, item->hazardDuration, item->speed,
                              item->atkSpeed, item->statusRes})
                ASSERT_TRUE(v >= 0 && v <= 2);
            // No stat is negative, so the sum can equal the main stat only if the other two are
            // zero.
            ASSERT_EQ(item->maxHealth + item->armor + item->dotArmor, (*item).*c.mainStat)
                << "only the kind's main stat is set";
            ASSERT_EQ(item->damagePerBullet, 0);
            ASSERT_EQ(item->loadout[0]->Damage + item->loadout[1]->Damage, 0);
            ASSERT_FALSE(item->itemImage.empty());
            ++rarities[item->rarity];
        }
        // The smallest and largest rolls must hit the bounds exactly, which catches a range that
        // is one too short as well as one too long.
        EXPECT_EQ(*mains.begin(), c.low) << c.kind;
        EXPECT_EQ(*mains.rbegin(), c.high) << c.kind;
        // Each secondary stat is above 0 with chance 1/6: 3125/7776 of modules have none.
        EXPECT_NEAR(rarities[0] / double(rolls), 0.402, 0.03) << c.kind;
        // Exactly one stat is 5 * 1/6 * (5/6)^4 = 3125/7776, the same as none. Exactly two is 10 *
        // 1/36 * (5/6)^3 = 1250/7776, about 0.161.
        EXPECT_NEAR(rarities[1] / double(rolls), 0.402, 0.03) << c.kind;
        EXPECT_NEAR(rarities[2] / double(rolls), 0.161, 0.025) << c.kind;
    }
}

TEST_F(LootDropTest, WeaponsDealTheirShareOfBaseDamageWithinTheirRangesAndCarryTheKindsPerks) {
    ASSERT_EQ(characterSheet::damagePerBullet, 108);
    // Each kind of weapon gets a different perk, so a perk copied from the wrong kind shows up.
    // Both are set before any roll, since a rolled weapon takes over the perks its kind has by
    // then.
    characterSheet::loadout[0]->explosion = true;
    characterSheet::loadout[1]->deathNova = true;
    lootDrop& drop = makeDrop();
    struct Case {
        int32_t slot;
        size_t kind;
        int32_t damageLow, damageHigh;
        std::set<int32_t> rofs;
        int32_t magazineLow, magazineHigh;
        bool weapon::*carried;
        bool weapon::*notCarried;
        const std::vector<std::string>* names;
    };
    // With a base of 108 and whole-number division, the damage bounds match modifiers of 90 to 109
    // for primaries (108 * 90 / 100 = 97, 108 * 109 / 100 = 117) and 270 to 329 for secondaries
    // (291 and 355). Fire rates are compared as whole sets: steps of 2 from 74 to 84, and steps of
    // 6 from 22 to 52.
    const Case cases[] = {
        {9,
         0,
         97,
         117,
         {74, 76, 78, 80, 82, 84},
         30,
         44,
         &weapon::explosion,
         &weapon::deathNova,
         &drop.primaryNames},
        {10,
         1,
         291,
         355,
         {22, 28, 34, 40, 46, 52},
         8,
         14,
         &weapon::deathNova,
         &weapon::explosion,
         &drop.secondaryNames},
    };
    for (const Case& c : cases) {
        std::set<int32_t> damages, rofs, magazines;
        // Both start outside the expected range of 1.0 to 3.5, so the first roll replaces them.
        float fastest = 10.0f, slowest = 0.0f;
        for (int i = 0; i < 2000; ++i) {
            const auto item = drop.itemVariation(c.slot);
            ASSERT_EQ(item->rarity, 6);
            const weapon& gun = *item->loadout[c.kind];
            // Compares pointers: the item shares the drop's weapon object and does not hold a
            // copy.
            ASSERT_EQ(item->loadout[c.kind], drop.loadout[c.kind]) << "the rolled weapon itself";
            ASSERT_EQ(item->loadout[1 - c.kind]->Damage, 0) << "the other kind stays empty";
            ASSERT_EQ(gun.Damage, 108 * gun.damageModifier / 100);
            ASSERT_EQ(gun.ROFModifier, 0);
            ASSERT_EQ(gun.elementIndex,
                      element::ofVariant(static_cast<int32_t>(c.kind), gun.muzzleFlashIndex));
            // muzzleFlashIndex decides the name as well as the element, and at() throws if it ever
            // runs past the list of names.
            ASSERT_EQ(item->lootName, c.names->at(static_cast<size_t>(gun.muzzleFlashIndex)));
            ASSERT_TRUE(gun.*c.carried);
            ASSERT_FALSE(gun.*c.notCarried);
            ASSERT_TRUE(gun.weaponPrefabIndex >= 0 && gun.weaponPrefabIndex < 3);
            ASSERT_EQ(item->maxHealth + item->armor + item->dotArmor + item->speed, 0);
            damages.insert(gun.Damage);
            rofs.insert(gun.ROF);
            magazines.insert(gun.magazineSize);
            fastest = std::min(fastest, gun.reloadSpeed);
            slowest = std::max(slowest, gun.reloadSpeed);
        }
        EXPECT_EQ(*damages.begin(), c.damageLow);
        EXPECT_EQ(*damages.rbegin(), c.damageHigh);
        EXPECT_EQ(rofs, c.rofs);
        EXPECT_EQ(*magazines.begin(), c.magazineLow);
        EXPECT_EQ(*magazines.rbegin(), c.magazineHigh);
        // Two bounds at each end: no roll may leave 1.0 to 3.5, and the rolls must also come close
        // to both limits.
        EXPECT_GE(fastest, 1.0f);
        EXPECT_LE(slowest, 3.5f);
        EXPECT_LT(fastest, 1.05f);
        EXPECT_GT(slowest, 3.45f);
    }
    // The slots just outside 6 to 10 yield no item.
    EXPECT_FALSE(drop.itemVariation(5));
    EXPECT_FALSE(drop.itemVariation(11));
}

TEST_F(LootDropTest, EachDropRollsOneOfTheFiveSlotsAndShowsTheBeamOfItsRarity) {
    std::map<int32_t, int> slots;
    constexpr int drops = 400;
    for (int i = 0; i < drops; ++i) {
        // The roll is read with no step in between, so it has to be complete once the drop is
        // instantiated. Each drop lies one unit below the last, far under the floor.
        lootDrop& drop = makeDrop({0.0f, -50.0f - i, 0.0f});
        ++slots[drop.lootSlot];
        ASSERT_EQ(drop.loot->rarity, drop.rarityScore);
        // Exactly one beam may be lit, the one whose index is the rarity.
        for (int32_t r = 0; r < lootDrop::rarityCount; ++r)
            ASSERT_EQ(drop.rarityRay[static_cast<size_t>(r)]->activeSelf(), r == drop.rarityScore);
        ASSERT_FALSE(drop.col->enabled());
        runtime.scene().destroy(drop.object());
    }
    ASSERT_EQ(slots.size(), 5u);
    for (const auto& [slot, count] : slots) {
        EXPECT_GE(slot, 6);
        EXPECT_LE(slot, 10);
        // An even choice gives 80 per slot with a standard deviation of 8, so 30 leaves ample
        // room.
        EXPECT_NEAR(count, drops / 5, 30) << "slot " << slot;
    }
}

TEST_F(LootDropTest, ItIsArmedOnlyAfterMoreThanASecondWithoutEnemiesAndSettlesWhereItFell) {
    engine::Object& enemy = addLivingEnemy();
    lootDrop& drop = makeDrop({5.0f, 2.0f, 5.0f});
    // Ten seconds, far beyond the delay for arming, so only the living enemy can be holding it
    // back.
    step(64 * 10);
    EXPECT_FALSE(drop.col->enabled()) << "one living enemy keeps it disarmed";
    // Once at rest, the drop loses its body and its box collider. The collider in col is a
    // separate one and stays, as it is what the player touches.
    EXPECT_FALSE(drop.rb) << "it came to rest";
    EXPECT_FALSE(drop.getComponent<engine::RigidBody>());
    EXPECT_FALSE(drop.getComponent<engine::BoxCollider>());
    const engine::Vec3 rest = drop.transform().position();
    EXPECT_NEAR(rest.y, 0.225f, 0.05f) << "on the floor";

    aim->allEnemies.clear();
    runtime.scene().destroy(enemy);
    // 64 steps of 1/64 s add up to exactly one second. The delay must be exceeded, so the 65th
    // step arms the drop.
    step(64);
    EXPECT_FALSE(drop.col->enabled()) << "exactly one second is not enough";
    step();
    EXPECT_TRUE(drop.col->enabled());
    addLivingEnemy();
    step();
    EXPECT_FALSE(drop.col->enabled()) << "a new enemy disarms it again";
    EXPECT_EQ(drop.transform().position(), rest);
}

TEST_F(LootDropTest, TouchingTheArmedDropHoldsThePlayerUntilTheWindowTakesIt) {
    engine::Object& controls = runtime.scene().createObject("controls");
    gameManager::controlFreak = &controls;
    lootDrop& drop = makeDrop({4.0f, 0.3f, 4.0f});
    // A Ref turns false once its object is destroyed, which is how the test later sees that the
    // drop is gone.
    engine::Ref<engine::Object> lying = &drop.object();
    // Three seconds let the drop land and pass the one-second delay before the player is moved
    // onto it.
    step(64 * 3);
    ASSERT_TRUE(drop.col->enabled());
    EXPECT_FALSE(window->object().activeSelf());

    props->object().transform().setPosition(drop.transform().position() + engine::Vec3{0, 0.7f, 0});
    step(2);
    ASSERT_TRUE(window->object().activeSelf()) << "the touch opened the window";
    EXPECT_EQ(window->stats, drop.loot);
    EXPECT_EQ(window->index, drop.lootSlot);
    EXPECT_EQ(drop.player.get(), &props->object());
    EXPECT_FALSE(steering->movable);
    EXPECT_FALSE(controls.activeSelf());

    // Selling must undo everything the touch did: the window closes, the player can move and the
    // controls return. The step afterwards lets the destruction of the drop take effect.
    window->sell();
    step();
    EXPECT_FALSE(lying);
    EXPECT_FALSE(window->object().activeSelf());
    EXPECT_TRUE(steering->movable);
    EXPECT_TRUE(controls.activeSelf());
}

}  // namespace
}  // namespace game::testing
