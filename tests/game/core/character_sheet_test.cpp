/*
 * Pins down how characterSheet::calculateStats turns paragon levels, protocol slots, module slots
 * and weapons into the player's stats. Its argument chooses between two passes: true starts a run,
 * refilling health, emptying the modules and making factory weapons, while false recomputes for
 * the next level and keeps what the player has. Tests that need a module therefore call it with
 * true, fill the slot, and call it again with false. The sheet and PlayFabSaves are static, so the
 * fixture resets both around each test.
 */
#include "game/core/character_sheet.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "game/online/play_fab_saves.h"

namespace game {
namespace {

class CharacterSheetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        characterSheet::reset();
        PlayFabSaves::reset();
    }
    void TearDown() override {
        characterSheet::reset();
        PlayFabSaves::reset();
    }

    // Puts one level on the four paragon stats at once, so a case in the table below needs a
    // single number.
    static void setParagonLevels(int32_t level) {
        PlayFabSaves::maxHealth = level;
        PlayFabSaves::damagePerBullet = level;
        PlayFabSaves::armor = level;
        PlayFabSaves::DOTArmor = level;
    }

    static std::shared_ptr<lootStats> protocolWithSpeed(int32_t speed) {
        auto slot = std::make_shared<lootStats>();
        slot->speed = speed;
        return slot;
    }
};

// Expected results with no protocol or module equipped. Armor fits 48 + 6 per level: 54 at level 1
// and 108 at level 10. Health does not rise evenly: the first level adds 93, but ten add 978, not
// 930.
struct ParagonCase {
    int32_t level;
    int32_t maxHealth, damagePerBullet, armor, dotArmor;
};

TEST_F(CharacterSheetTest, ResetBuildsBaseStatsAndFactoryWeaponsFromParagonLevels) {
    const ParagonCase cases[] = {
        {0, 753, 108, 48, 48},
        {1, 846, 123, 54, 54},
        {10, 1731, 252, 108, 108},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("paragon level " + std::to_string(c.level));
        setParagonLevels(c.level);
        characterSheet::calculateStats(true);
        EXPECT_EQ(characterSheet::maxHealth, c.maxHealth);
        EXPECT_EQ(characterSheet::damagePerBullet, c.damagePerBullet);
        EXPECT_EQ(characterSheet::armor, c.armor);
        EXPECT_EQ(characterSheet::dotArmor, c.dotArmor);
        EXPECT_EQ(characterSheet::currentHealth, c.maxHealth);
        EXPECT_EQ(characterSheet::loadout[0]->Damage, c.damagePerBullet);
        // The secondary's damage modifier is 300 against the primary's 100, so it hits for three
        // times the sheet's damage: 108 becomes 324.
        EXPECT_EQ(characterSheet::loadout[1]->Damage, c.damagePerBullet * 3);
        for (int32_t stat :
             {characterSheet::statusDuration, characterSheet::hazardDuration, characterSheet::speed,
              characterSheet::atkSpeed, characterSheet::statusRes})
            EXPECT_EQ(stat, 0);
    }
}

TEST_F(CharacterSheetTest, ResetEmptiesModulesAndMakesBothFactoryWeapons) {
    // Written straight into the slot's record to show that a reset drops it; had the module
    // survived, maximum health would be 753 + 400 = 1153.
    characterSheet::equipments[characterSheet::vitalitySlot]->maxHealth = 400;
    characterSheet::calculateStats(true);

    for (int32_t slot : {6, 7, 8})
        EXPECT_EQ(characterSheet::equipments[static_cast<size_t>(slot)]->lootName, "Empty Module");
    EXPECT_EQ(characterSheet::maxHealth, 753);

    const auto& primarySlot = *characterSheet::equipments[characterSheet::primaryWeaponSlot];
    EXPECT_EQ(primarySlot.lootName, "Primary Factory");
    EXPECT_EQ(primarySlot.rarity, 0);
    EXPECT_TRUE(primarySlot.itemImage.empty());
    const weapon& primary = *characterSheet::loadout[0];
    EXPECT_EQ(primary.damageModifier, 100);
    EXPECT_EQ(primary.ROF, 80);
    EXPECT_EQ(primary.ROFModifier, 2);
    EXPECT_EQ(primary.elementIndex, 0);
    EXPECT_FLOAT_EQ(primary.reloadSpeed, 3.0f);
    EXPECT_EQ(primary.magazineSize, 24);
    EXPECT_EQ(primary.muzzleFlashIndex, 0);

    const auto& secondarySlot = *characterSheet::equipments[characterSheet::secondaryWeaponSlot];
    EXPECT_EQ(secondarySlot.lootName, "Secondary Factory");
    const weapon& secondary = *characterSheet::loadout[1];
    EXPECT_EQ(secondary.damageModifier, 300);
    EXPECT_EQ(secondary.Damage, 324);
    EXPECT_EQ(secondary.ROF, 40);
    EXPECT_EQ(secondary.ROFModifier, 6);
    EXPECT_EQ(secondary.elementIndex, 3);
    EXPECT_FLOAT_EQ(secondary.reloadSpeed, 2.5f);
    EXPECT_EQ(secondary.magazineSize, 6);
    EXPECT_FALSE(secondary.explosion || secondary.DOTHealth || secondary.knockbackBullets);
}

// The protocol speeds go into the slots from 0 upwards, and the module's speed into the vitality
// slot.
struct ClampCase {
    const char* name;
    std::vector<int32_t> protocolSpeeds;  // slots 0.. in order
    int32_t moduleSpeed;                  // slot 6
    int32_t expectedSpeed;
};

TEST_F(CharacterSheetTest, ProtocolSlotsClampOneByOneAndModulesAddUnclamped) {
    // The running total is held to 0..2 after each protocol. With 3 then -1 it goes 2, then 1;
    // clamping nothing but the final sum would give 2. With -1 then 3 it goes 0, then 2. Modules
    // come afterwards with no limit, so 2 + 2 gives 4 and 0 - 3 gives -3.
    const ClampCase cases[] = {
        {"3 then -1 gives 1", {3, -1}, 0, 1},
        {"-1 then 3 gives 2", {-1, 3}, 0, 2},
        {"capped 2 plus module 2 gives 4", {1, 1, 1}, 2, 4},
        {"a negative module lowers below 0", {0}, -3, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        characterSheet::reset();
        for (size_t i = 0; i < c.protocolSpeeds.size(); ++i)
            characterSheet::equipments[i] = protocolWithSpeed(c.protocolSpeeds[i]);
        characterSheet::calculateStats(true);
        // The module's speed has to be written after the first pass, since that one empties the
        // module slots though it leaves the protocols alone. The second pass then counts both.
        characterSheet::equipments[characterSheet::vitalitySlot]->speed = c.moduleSpeed;
        characterSheet::calculateStats(false);
        EXPECT_EQ(characterSheet::speed, c.expectedSpeed);
    }
}

TEST_F(CharacterSheetTest, EverySecondaryStatIsClampedAfterEachProtocolSlot) {
    auto slot = std::make_shared<lootStats>();
    // One slot is enough to pass both ends of the range: 5 is cut to 2 and -4 is raised to 0.
    slot->statusDuration = 5;
    slot->hazardDuration = 5;
    slot->atkSpeed = 5;
    slot->statusRes = -4;
    characterSheet::equipments[0] = slot;
    characterSheet::calculateStats(true);
    EXPECT_EQ(characterSheet::statusDuration, 2);
    EXPECT_EQ(characterSheet::hazardDuration, 2);
    EXPECT_EQ(characterSheet::atkSpeed, 2);
    EXPECT_EQ(characterSheet::statusRes, 0);
}

TEST_F(CharacterSheetTest, SlotValuesAddButProtocolDamageDoesNot) {
    auto slot = std::make_shared<lootStats>();
    // Health and armor are plain sums without the 0..2 limit: 753 + 12 = 765, 48 - 8 = 40 and 48 +
    // 3 = 51. The 40 damage is ignored, both on the sheet and in the weapon built from it.
    slot->maxHealth = 12;
    slot->armor = -8;
    slot->dotArmor = 3;
    slot->damagePerBullet = 40;
    characterSheet::equipments[2] = slot;
    characterSheet::calculateStats(true);
    EXPECT_EQ(characterSheet::maxHealth, 765);
    EXPECT_EQ(characterSheet::armor, 40);
    EXPECT_EQ(characterSheet::dotArmor, 51);
    EXPECT_EQ(characterSheet::damagePerBullet, 108);
    EXPECT_EQ(characterSheet::loadout[0]->Damage, 108);
}

TEST_F(CharacterSheetTest, NextLevelKeepsHealthEquipmentAndRaisesByEquippedModule) {
    characterSheet::calculateStats(true);
    // Set after the reset pass, which fills health to the maximum. The next pass raises the
    // maximum to 753 + 50 = 803 but does not heal, and it keeps the very same module record.
    characterSheet::currentHealth = 200;
    auto module = std::make_shared<lootStats>();
    module->maxHealth = 50;
    characterSheet::equipments[characterSheet::vitalitySlot] = module;
    characterSheet::calculateStats(false);
    EXPECT_EQ(characterSheet::maxHealth, 803);
    EXPECT_EQ(characterSheet::currentHealth, 200);
    EXPECT_EQ(characterSheet::equipments[characterSheet::vitalitySlot], module);
}

TEST_F(CharacterSheetTest, WeaponPerksLiveInTheSlotWeaponUntilTheNextReset) {
    characterSheet::calculateStats(true);
    // The sheet's loadout and the slot's record share one weapon object, so a flag set through
    // either is seen through both. The secondary sits at index 1 of its slot's own loadout, not at
    // 0.
    EXPECT_EQ(characterSheet::loadout[0],
              characterSheet::equipments[characterSheet::primaryWeaponSlot]->loadout[0]);
    EXPECT_EQ(characterSheet::loadout[1],
              characterSheet::equipments[characterSheet::secondaryWeaponSlot]->loadout[1]);

    characterSheet::loadout[0]->explosion = true;
    characterSheet::autoSwap = true;
    characterSheet::calculateStats(false);
    EXPECT_TRUE(characterSheet::loadout[0]->explosion);
    EXPECT_TRUE(characterSheet::autoSwap);

    // Starting a new run replaces the weapons, so a flag set on the old one is gone, and the
    // sheet's own perk flags are cleared with them.
    characterSheet::calculateStats(true);
    EXPECT_FALSE(characterSheet::loadout[0]->explosion);
    for (bool* flag : characterSheet::perkFlags())
        EXPECT_FALSE(*flag);
}

TEST_F(CharacterSheetTest, ASlotWithoutARecordIsRefusedByName) {
    characterSheet::equipments[4] = nullptr;
    // Caught by hand because the message is checked too: it must name the slot. FAIL returns from
    // the test and throws no logic_error, so the handler cannot mistake it for the refusal.
    try {
        characterSheet::calculateStats(true);
        FAIL() << "an empty slot was accepted";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("slot 4"), std::string::npos) << e.what();
    }
}

// This is the state reset leaves before calculateStats has run: every weapon and record exists but
// holds zeros. Factory weapons appear with the first calculateStats(true), so code running earlier
// may dereference them but finds no damage.
TEST_F(CharacterSheetTest, ProcessStartHoldsEmptyWeaponsAndSlots) {
    for (const auto& w : characterSheet::loadout) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Damage, 0);
    }
    for (const auto& slot : characterSheet::equipments) {
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->maxHealth, 0);
        ASSERT_NE(slot->loadout[0], nullptr);
    }
}

}  // namespace
}  // namespace game
