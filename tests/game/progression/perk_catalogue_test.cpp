/*
 * Checks the table that links each perk flag of a record to what it switches on, either a flag on
 * the character sheet or a flag on one of the two carried weapons. One test grants sample perks
 * and compares a snapshot of the targets before and after, one walks the whole table for gaps and
 * duplicates, and one follows a weapon perk across levels and runs. The sheet is static, so the
 * fixture resets it around each test.
 */
#include "game/progression/perk_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/core/character_sheet.h"

namespace game {
namespace {

// Every flag the sheet or its weapons can hold, as one string, so a test sees any stray write.
std::string everyTarget() {
    // The string holds one digit per sheet flag, then a bar and one digit per weapon flag for each
    // carried weapon. Its layout stays the same between calls, so two snapshots can be compared
    // position by position.
    std::string seen;
    for (bool* flag : characterSheet::perkFlags())
        seen += *flag ? '1' : '0';
    for (const auto& held : characterSheet::loadout) {
        seen += '|';
        // Taking the entries of weapon 0 lists the weapon flags once; the same fields are then
        // read on both weapons.
        for (const perkGrant& entry : perkCatalogue())
            if (entry.weaponFlag && entry.loadoutIndex == 0)
                seen += (*held).*entry.weaponFlag ? '1' : '0';
    }
    return seen;
}

class PerkCatalogueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        characterSheet::reset();
        // A new run's stats fill the loadout that the tests read from.
        characterSheet::calculateStats(true);
    }
    void TearDown() override { characterSheet::reset(); }
};

TEST_F(PerkCatalogueTest, EachFlagSetsItsOwnTargetAndNothingElse) {
    // A case names either a sheet flag, with index -1 and no weapon flag, or a weapon flag with
    // the weapon's index, 0 for primary and 1 for secondary.
    struct Case {
        const char* flag;
        bool* sheetFlag;
        int loadoutIndex;
        bool weapon::*weaponFlag;
        const char* text;
    };
    const Case cases[] = {
        {"debuffArmor", nullptr, 0, &weapon::debuffArmor, "Primary weapon now reduces armor"},
        {"deathNova", nullptr, 0, &weapon::deathNova,
         "When primary elements matched, causes nova when target die"},
        {"lightningStrike", nullptr, 0, &weapon::lightningStrike,
         "When primary elements matched, deal area of effect lightning strike"},
        {"debuffArmor1", nullptr, 1, &weapon::debuffArmor, "Secondary weapon now reduces armor"},
        {"DOTHealth1", nullptr, 1, &weapon::DOTHealth,
         "When secondary elements matched, inflicts Burn damage over time"},
        {"knockbackBullets1", nullptr, 1, &weapon::knockbackBullets,
         "Secondary weapon knocks target away"},
        {"speedBuff", &characterSheet::speedBuff, -1, nullptr, "Movement speed increased"},
        {"powerupDOTArmor", &characterSheet::powerupDOTArmor, -1, nullptr,
         "Killed enemies now has a chance to drop Burn Resistance powerups"},
        {"autoSwap", &characterSheet::autoSwap, -1, nullptr,
         "Automatically swaps weapon every 5 seconds and no longer need to recharge"},
        {"novaWhenStopFiring", &characterSheet::novaWhenStopFiring, -1, nullptr,
         "Cast nova when you stopped shooting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        // Starts the case from a new run, so grants from earlier cases do not carry over into the
        // snapshot.
        characterSheet::calculateStats(true);
        const perkGrant* entry = findPerkFlag(c.flag);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->text, c.text);
        const std::string before = everyTarget();
        entry->grant();
        if (c.sheetFlag) {
            EXPECT_TRUE(*c.sheetFlag);
        } else {
            EXPECT_TRUE((*characterSheet::loadout[static_cast<size_t>(c.loadoutIndex)]).*
                        c.weaponFlag);
        }
        const std::string after = everyTarget();
        int changed = 0;
        for (size_t i = 0; i < before.size(); ++i)
            changed += before[i] != after[i];
        // Granting debuffArmor1 must turn one digit after the second bar. A write to the primary
        // weapon as well would count as two changes.
        EXPECT_EQ(changed, 1) << before << " -> " << after;
    }
}

TEST_F(PerkCatalogueTest, CoversEveryFlagOfThePerkRecordOnceAndEverySheetFlag) {
    std::set<std::string_view> names;
    std::set<bool*> sheetTargets;
    int weaponEntries[2] = {0, 0};
    upgradeSet probe;
    for (const perkGrant& entry : perkCatalogue()) {
        EXPECT_TRUE(names.insert(entry.flag).second) << entry.flag << " twice";
        EXPECT_FALSE(entry.text.empty()) << entry.flag;
        // Each entry reads its own field of the record.
        EXPECT_FALSE(probe.*entry.carried) << entry.flag << " shares a field";
        // Marks the field as taken, so a later entry pointing at the same one finds it already
        // true and fails the check above.
        probe.*entry.carried = true;
        if (entry.sheetFlag) {
            sheetTargets.insert(entry.sheetFlag);
        } else {
            // An assertion and not an expectation, because the index is used on a two-element
            // array next.
            ASSERT_TRUE(entry.loadoutIndex == 0 || entry.loadoutIndex == 1) << entry.flag;
            ++weaponEntries[entry.loadoutIndex];
        }
    }
    // With 11 entries for each weapon, 43 names leave 21 for the sheet.
    EXPECT_EQ(names.size(), 43u);
    EXPECT_EQ(sheetTargets.size(), static_cast<size_t>(characterSheet::perkFlagCount));
    EXPECT_EQ(weaponEntries[0], 11);
    EXPECT_EQ(weaponEntries[1], 11);
    EXPECT_EQ(findPerkFlag("speedbuff"), nullptr) << "names are matched exactly";
}

TEST_F(PerkCatalogueTest, AWeaponPerkStaysThroughTheNextLevelAndGoesWithANewRun) {
    findPerkFlag("explosion")->grant();
    // False recalculates for the next level and keeps weapon perks; true begins a new run and
    // drops them.
    characterSheet::calculateStats(false);
    EXPECT_TRUE(characterSheet::loadout[0]->explosion);
    characterSheet::calculateStats(true);
    EXPECT_FALSE(characterSheet::loadout[0]->explosion);
}

}  // namespace
}  // namespace game
