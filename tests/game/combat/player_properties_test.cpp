/*
 * Checks the player's record of derived stats against the global character sheet. The record
 * copies health and perk flags once when it is created, but works out armor, speed, rate of fire
 * and weapon damage again in each frame, or when deriveStats is called. Powerups and debuffs raise
 * counters that timed routines lower again, and a stat asks only whether its counter is above
 * zero. So a test changes the sheet or the counters, lets a frame or some seconds pass and
 * compares the result; SetUp and TearDown reset the shared sheet so that no test sees another's
 * values.
 */
#include "game/combat/player_properties.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/recording_mixer.h"
#include "engine/scene/runtime.h"
#include "game/core/character_sheet.h"
#include "game/core/game_manager.h"
#include "game/online/play_fab_saves.h"
#include "game/progression/perk_catalogue.h"

namespace game {
namespace {

constexpr double kFrame = 0.02;

class PlayerPropertiesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        characterSheet::reset();
        PlayFabSaves::reset();
        gameManager::reset();
        characterSheet::calculateStats(true);  // armor 48, dotArmor 48, weapons 108 and 324
    }
    void TearDown() override {
        gameManager::reset();
        characterSheet::reset();
    }

    playerProperties& makePlayer() {
        engine::Object& player = runtime.scene().createObject("player");
        // Added before the record, so the sound source is already there when the record is
        // created.
        player.addComponent<engine::AudioSource>("powerup");
        auto& made = player.addComponent<playerProperties>();
        // The first frame starts the component, which publishes it as the player and derives its
        // stats.
        runtime.step(kFrame);
        return made;
    }

    void runFor(double seconds) {
        // The small margin keeps rounding in the repeated additions of 0.02 from adding a frame:
        // 1.0 s is 50 frames, not 51.
        for (double t = 0; t < seconds - 1e-9; t += kFrame)
            runtime.step(kFrame);
    }

    engine::Runtime runtime;
};

TEST_F(PlayerPropertiesTest, CopiesTheSheetWhenCreatedAndPublishesItselfWhenStarted) {
    characterSheet::statusRes = 2;
    characterSheet::statusDuration = 3;
    characterSheet::hazardDuration = 4;
    characterSheet::autoSwap = true;
    characterSheet::novaWhenStopFiring = true;
    engine::Object& player = runtime.scene().createObject("player");
    auto& props = player.addComponent<playerProperties>();
    // Read before any frame has run, so these values can only come from the copy made on creation.
    EXPECT_EQ(props.health, 753);
    EXPECT_EQ(props.damagePerBullet, 108);
    EXPECT_EQ(props.statusResistance, 2);
    EXPECT_EQ(props.StatusDuration, 3);
    EXPECT_EQ(props.hazardDuration, 4);
    EXPECT_TRUE(props.autoSwap);
    EXPECT_TRUE(props.novaWhenStopFiring);
    EXPECT_FALSE(props.novaWhenSwap);
    EXPECT_FALSE(gameManager::playerReference) << "published when started, not when created";
    runtime.step(kFrame);
    EXPECT_EQ(gameManager::playerReference.get(), &player);

    characterSheet::novaWhenSwap = true;
    runtime.step(kFrame);
    EXPECT_FALSE(props.novaWhenSwap) << "perk flags are fixed for the life of the object";
}

// The roulette's grant, the sheet, the sheet's walk and the record's copy all read one list: a
// sheet perk granted by name reaches the player's flag of that name and no other, stays through
// the next level and is gone in a new run.
TEST_F(PlayerPropertiesTest, AGrantedSheetPerkReachesOnlyThePlayersFlagOfTheSameName) {
    struct Flag {
        std::string_view name;
        bool playerProperties::*member;
    };
// The name and the member pointer come from the same token, so a flag added to the list is covered
// here without further change.
#define GAME_PLAYER_PERK_FLAG(flag, text) Flag{#flag, &playerProperties::flag},
    const Flag playerFlags[] = {GAME_SHEET_PERK_FLAGS(GAME_PLAYER_PERK_FLAG)};
#undef GAME_PLAYER_PERK_FLAG
    auto raisedOnANewPlayer = [&] {
        // A new player for each look, because the flags are copied only on creation and an older
        // record would not show the grant.
        const auto& props = runtime.scene().createObject("player").addComponent<playerProperties>();
        std::vector<std::string_view> raised;
        for (const Flag& flag : playerFlags)
            if (props.*flag.member) raised.push_back(flag.name);
        return raised;
    };
    for (const perkGrant& entry : perkCatalogue()) {
        // Entries without a sheet flag have no flag of this kind on the player to compare.
        if (!entry.sheetFlag) continue;
        SCOPED_TRACE(entry.flag);
        characterSheet::calculateStats(true);
        entry.grant();
        // False stands for the next level, which keeps what was granted; true starts a new run and
        // clears it.
        characterSheet::calculateStats(false);
        // The whole list is compared, so a grant that also raised a neighbouring flag would fail.
        EXPECT_EQ(raisedOnANewPlayer(), std::vector<std::string_view>{entry.flag});
        characterSheet::calculateStats(true);
        EXPECT_EQ(raisedOnANewPlayer(), std::vector<std::string_view>{});
    }
}

TEST_F(PlayerPropertiesTest, SharesTheSheetsWeaponArraySoAReplacedWeaponCountsAtOnce) {
    auto& props = makePlayer();
    ASSERT_EQ(props.Weapon.size(), 2u);
    EXPECT_EQ(props.Weapon[0].get(), characterSheet::loadout[0].get());
    auto dropped = std::make_shared<weapon>();
    dropped->Damage = 200;
    characterSheet::loadout[0] = dropped;
    // The weapon itself is seen at once because the array is shared, but weaponDMG is a derived
    // number and follows only after the next frame.
    EXPECT_EQ(&props.weaponAt(0), dropped.get());
    runtime.step(kFrame);
    EXPECT_EQ(props.weaponDMG[0], 200);
    EXPECT_EQ(props.weaponDMG[1], 324);
    EXPECT_THROW(props.weaponAt(2), std::out_of_range);
    EXPECT_THROW(props.weaponAt(-1), std::out_of_range);
}

struct DerivedCase {
    std::string name;
    int32_t sheetValue;
    bool buff;
    int32_t powerups;  // running powerup routines: any count above 0 counts once
    int32_t debuffs;
    int32_t expected;
};

class DerivedArmorTest : public PlayerPropertiesTest,
                         public ::testing::WithParamInterface<DerivedCase> {};

TEST_P(DerivedArmorTest, ArmorAndBurnResistanceTakeTenPercentStepsOfTheSheetValue) {
    const DerivedCase& c = GetParam();
    characterSheet::armor = c.sheetValue;
    characterSheet::dotArmor = c.sheetValue;
    auto& props = makePlayer();
    props.armorBuff = props.DOTArmorBuff = c.buff;
    props.activatedArmor = props.activatedDOTArmor = c.powerups;
    props.debuffArmor = props.debuffDOTArmor = c.debuffs;
    // Called directly, so counters set by hand are used without any routine or frame in between.
    props.deriveStats();
    EXPECT_EQ(props.armor, c.expected);
    EXPECT_EQ(props.DOTArmor, c.expected);
}

// The step is a tenth of the sheet value, truncated: 48 gives 4, so buff and powerup make 56, not
// 57 as they would if the second step were taken from 52. 9 gives no step at all. -15 / 10 is -1,
// so the buff lowers it to -16.
INSTANTIATE_TEST_SUITE_P(
    Steps, DerivedArmorTest,
    ::testing::Values(DerivedCase{"Plain", 48, false, 0, 0, 48},
                      DerivedCase{"BuffAndPowerup", 48, true, 1, 0, 56},
                      DerivedCase{"BuffPowerupAndDebuff", 48, true, 1, 1, 52},
                      DerivedCase{"OverlappingRoutinesCountOnce", 48, false, 3, 2, 48},
                      DerivedCase{"DebuffAlone", 48, false, 0, 1, 44},
                      DerivedCase{"BelowTenNoStep", 9, true, 1, 0, 9},
                      DerivedCase{"BelowTenDebuffNoStep", 9, false, 0, 1, 9},
                      DerivedCase{"NegativeTruncatesTowardZero", -15, true, 0, 0, -16}),
    [](const auto& info) { return info.param.name; });

TEST_F(PlayerPropertiesTest, SpeedRateOfFireAndWeaponDamageFollowTheirFormulas) {
    auto& props = makePlayer();
    EXPECT_EQ(props.speed, 16);
    EXPECT_EQ(props.atkSpeed, 0);
    EXPECT_EQ(props.weaponDMG[0], 108);
    EXPECT_EQ(props.weaponDMG[1], 324);

    // Per step the buff and powerup add 3 to speed and 1 to the rate of fire, while a debuff takes
    // 5 and 3. For the second weapon a step is 32: 324 + 32 + 32 - 32 = 356.
    props.speedBuff = props.ROFBuff = props.damageBuff = true;
    props.activatedSpeed = props.activatedROF = props.activatedDMG = 1;
    props.debuffSpeed = props.debuffROF = props.debuffDMG = 1;
    props.deriveStats();
    EXPECT_EQ(props.speed, 17) << "16 + 3 + 3 - 5";
    EXPECT_EQ(props.atkSpeed, -1) << "1 + 1 - 3";
    EXPECT_EQ(props.weaponDMG[0], 118) << "buff, powerup and debuff of 10 each";
    EXPECT_EQ(props.weaponDMG[1], 356);

    // These are read from the sheet again on every derivation, unlike the perk flags. Speed
    // becomes 16 + 4 + 3 + 3 = 26 and the rate of fire 2 + 1 + 1 = 4 once the debuffs are cleared.
    characterSheet::speed = 4;
    characterSheet::atkSpeed = 2;
    props.debuffSpeed = props.debuffROF = props.debuffDMG = 0;
    props.deriveStats();
    EXPECT_EQ(props.speed, 26);
    EXPECT_EQ(props.atkSpeed, 4);
    EXPECT_EQ(props.weaponDMG[0], 128);
}

TEST_F(PlayerPropertiesTest, OverlappingDebuffsDoNotStackAndEndWithTheLastOne) {
    auto& props = makePlayer();
    props.statusEffects(false, true, false, false, false, 3);
    runFor(1.0);
    // Lands a second after the first and runs to 4 s; the count of 2 keeps the penalty in force
    // when the first one ends at 3 s.
    props.statusEffects(false, true, false, false, false, 3);
    runtime.step(kFrame);
    EXPECT_EQ(props.debuffSpeed, 2);
    EXPECT_EQ(props.speed, 11) << "two overlapping speed debuffs take 5, not 10";
    runFor(2.5);  // the first ended at 3 s
    EXPECT_EQ(props.debuffSpeed, 1);
    EXPECT_EQ(props.speed, 11);
    runFor(0.6);  // the second ends at 4 s
    EXPECT_EQ(props.debuffSpeed, 0);
    EXPECT_EQ(props.speed, 16);
}

TEST_F(PlayerPropertiesTest, StatusEffectsStartOneDebuffPerFlag) {
    auto& props = makePlayer();
    // The flags stand for armor, speed, damage, burn resistance and rate of fire, in that order,
    // followed by the duration in seconds.
    props.statusEffects(true, false, true, false, true, 2);
    // The counters rise inside the call; the stats follow in the next frame.
    EXPECT_EQ(props.debuffArmor, 1);
    EXPECT_EQ(props.debuffSpeed, 0);
    EXPECT_EQ(props.debuffDMG, 1);
    EXPECT_EQ(props.debuffDOTArmor, 0);
    EXPECT_EQ(props.debuffROF, 1);
    runtime.step(kFrame);
    EXPECT_EQ(props.armor, 44);
    EXPECT_EQ(props.atkSpeed, -3);
    EXPECT_EQ(props.weaponDMG[0], 98);
}

TEST_F(PlayerPropertiesTest, ResistanceShortensADebuffToASingleFrame) {
    // 2 - 2 leaves 0 s and 2 - 5 a negative time; both must still hold for one frame and then end.
    for (int32_t resistance : {2, 5}) {
        SCOPED_TRACE("statusResistance " + std::to_string(resistance));
        auto& props = makePlayer();
        props.statusResistance = resistance;
        props.statusEffects(true, false, false, false, false, 2);
        EXPECT_EQ(props.debuffArmor, 1);
        runtime.step(kFrame);
        EXPECT_EQ(props.armor, 44) << "in force during the frame it landed in";
        runtime.step(kFrame);
        EXPECT_EQ(props.debuffArmor, 0);
        EXPECT_EQ(props.armor, 48);
    }
}

TEST_F(PlayerPropertiesTest, ResistanceIsReadWhenTheDebuffLands) {
    auto& props = makePlayer();
    props.statusResistance = 1;
    props.statusEffects(false, false, false, true, false, 3);
    // Lowered after the debuff landed. Were it read later, the debuff would last 3 s and still run
    // at the last check, 2.1 s in.
    props.statusResistance = 0;
    runFor(1.9);
    EXPECT_EQ(props.debuffDOTArmor, 1);
    runFor(0.2);
    EXPECT_EQ(props.debuffDOTArmor, 0) << "3 - 1 = 2 s";
}

TEST_F(PlayerPropertiesTest, PowerupsLastFiveSecondsAndStackWithoutGrowing) {
    auto& props = makePlayer();
    props.powerupEffect(true, true, true, true, true);
    runtime.step(kFrame);
    EXPECT_EQ(props.speed, 19);
    EXPECT_EQ(props.atkSpeed, 1);
    EXPECT_EQ(props.armor, 52);
    EXPECT_EQ(props.DOTArmor, 52);
    EXPECT_EQ(props.weaponDMG[0], 118);
    runFor(2.0);
    // Starts at about 2 s and so ends at about 7 s, two seconds after the first batch.
    props.powerupEffect(true, false, false, false, false);
    runtime.step(kFrame);
    EXPECT_EQ(props.speed, 19) << "a second speed powerup does not add a second step";
    runFor(3.0);  // the first batch ended at 5 s
    EXPECT_EQ(props.activatedArmor, 0);
    EXPECT_EQ(props.armor, 48);
    // The first speed powerup is over, but the second still holds the same single step of 3.
    EXPECT_EQ(props.speed, 19);
    runFor(2.1);
    EXPECT_EQ(props.activatedSpeed, 0);
    EXPECT_EQ(props.speed, 16);
}

TEST_F(PlayerPropertiesTest, PowerupSoundPlaysOnceForSeveralPowerupsAndNotForNone) {
    auto mixer = std::make_shared<engine::RecordingMixer>();
    // Installed before the player is made and taken out at the end, since the mixer is shared by
    // the whole process.
    engine::setAudioMixer(mixer);
    auto& props = makePlayer();
    props.powerupEffect(true, true, true, true, true);
    EXPECT_EQ(mixer->playCount("powerup"), 1u);
    props.powerupEffect(false, false, false, false, false);
    EXPECT_EQ(mixer->playCount("powerup"), 1u) << "no powerup, no sound";
    props.powerupEffect(false, false, false, true, false);
    EXPECT_EQ(mixer->playCount("powerup"), 2u);
    engine::setAudioMixer(nullptr);
}

TEST_F(PlayerPropertiesTest, CountersFallWhenTheObjectIsDeactivated) {
    auto& props = makePlayer();
    props.powerupEffect(false, false, true, false, false);
    props.statusEffects(false, false, true, false, false, 10);
    EXPECT_EQ(props.activatedDMG, 1);
    // No frame follows: ending the routines has to lower the counters itself, or a reactivated
    // player would keep a powerup or debuff that nothing ends.
    props.object().setActive(false);
    EXPECT_EQ(props.activatedDMG, 0) << "the routines ended, so nothing is in force";
    EXPECT_EQ(props.debuffDMG, 0);
}

}  // namespace
}  // namespace game
