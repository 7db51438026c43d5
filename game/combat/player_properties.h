#pragma once

#include <cstdint>

#include "engine/routine/routine.h"
#include "engine/scene/ref.h"
#include "game/combat/properties.h"
#include "game/core/sheet_perk_flags.h"

namespace engine {
class AudioSource;
}

namespace game {

// The player's combatant record. Copies the stat sheet's fixed values and perk flags when
// created and re-derives speed, rate of fire, armor, burn resistance and weapon damage every
// frame from the sheet, the permanent perk buffs, the timed powerups and the timed debuffs.
class playerProperties : public properties {
  public:
    // Played when a powerup takes effect: the player object's own sound source.
    engine::Ref<engine::AudioSource> powerupSFX;
    // Rate-of-fire value, derived each frame; the firing interval uses it.
    int32_t atkSpeed = 0;

    // The sheet's perk flags, copied when the record is made: fixed for the level.
#define GAME_SHEET_PERK_FLAG(flag, text) bool flag = false;
    GAME_SHEET_PERK_FLAGS(GAME_SHEET_PERK_FLAG)
#undef GAME_SHEET_PERK_FLAG

    // Running powerup routines of each kind; the powerup is in force while its count is not 0.
    int32_t activatedSpeed = 0;
    int32_t activatedROF = 0;
    int32_t activatedDMG = 0;
    int32_t activatedArmor = 0;
    int32_t activatedDOTArmor = 0;
    // Running debuff routines of each kind; the debuff is in force while its count is not 0.
    int32_t debuffSpeed = 0;
    int32_t debuffROF = 0;
    int32_t debuffDMG = 0;
    int32_t debuffArmor = 0;
    int32_t debuffDOTArmor = 0;

    // Seconds a powerup lasts.
    static constexpr int32_t powerupSeconds = 5;

    playerProperties();

    void awake() override;
    void start() override;
    void update() override;

    // One debuff routine per true flag, in the order armor, speed, damage, burn resistance,
    // rate of fire, each lasting dur - statusResistance whole seconds (at least one frame).
    void statusEffects(bool debuffArmor, bool debuffSpeed, bool debuffDamage, bool debuffDOTArmor,
                       bool debuffROF, int32_t dur) override;

    // Plays powerupSFX once when any flag is set, then starts one 5-second powerup per true
    // flag in the order speed, rate of fire, damage, armor, burn resistance.
    void powerupEffect(bool speed, bool ROF, bool DMG, bool Armor, bool DOTArmor);

    // Re-derives the live values from the sheet, the buffs and the counters.
    void deriveStats();

    engine::Routine reduceArmor(int32_t dur);
    engine::Routine reduceSpeed(int32_t dur);
    engine::Routine reduceDamage(int32_t dur);
    engine::Routine reduceDOTArmor(int32_t dur);
    engine::Routine reduceROF(int32_t dur);
    engine::Routine speedPowerup();
    engine::Routine ROFPowerup();
    engine::Routine DMGPowerup();
    engine::Routine ArmorPowerup();
    engine::Routine DOTArmorPowerup();

  private:
    engine::Routine powerup(int32_t& counter);
    void copySheet();
};

}  // namespace game
