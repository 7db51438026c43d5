/*
 * Builds the player's live combat numbers from the stat sheet. awake copies the fixed values and
 * derives the rest, and update derives them again each frame. Timed effects only raise and lower
 * counters, which the next derivation reads, so no stat has to be restored when an effect ends.
 * start publishes the player object and hands it to the camera.
 */
#include "game/combat/player_properties.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/object.h"
#include "game/combat/movement.h"
#include "game/combat/player_camera.h"
#include "game/core/character_sheet.h"
#include "game/core/game_manager.h"

// Until the audio layer lands the sound is taken from the object when it exists.

namespace game {
playerProperties::playerProperties() {
    // The sheet's own array, valid from construction on, so that behaviours created beside
    // this one can read the weapons in their awake whatever the order.
    Weapon = characterSheet::loadout;
}

void playerProperties::awake() {
    powerupSFX = object().getComponent<engine::AudioSource>();
    // The copy comes first because deriveStats reads the perk flags it fills in, such as
    // speedBuff.
    copySheet();
    deriveStats();
}

void playerProperties::copySheet() {
    health = characterSheet::maxHealth;
    damagePerBullet = characterSheet::damagePerBullet;
    statusResistance = characterSheet::statusRes;
    StatusDuration = characterSheet::statusDuration;
    hazardDuration = characterSheet::hazardDuration;

// Expands to one assignment per flag in the shared list. The header declares the members from the
// same list, so the two cannot drift apart.
#define GAME_COPY_SHEET_PERK_FLAG(flag, text) flag = characterSheet::flag;
    GAME_SHEET_PERK_FLAGS(GAME_COPY_SHEET_PERK_FLAG)
#undef GAME_COPY_SHEET_PERK_FLAG
}

void playerProperties::start() {
    gameManager::playerReference = &object();
    // Camera and movement are both optional; if either is absent, the hand-over is skipped.
    if (playerCamera* camera = gameManager::cineController.get()) {
        if (movement* moves = getComponent<movement>()) camera->handOver(object(), *moves);
    }
}

void playerProperties::update() {
    deriveStats();
}

void playerProperties::deriveStats() {
    // inForce turns a count into 0 or 1, so three overlapping debuffs cost 5, not 15. Sheet speed
    // 4 with a powerup and a debuff running gives 4 + 16 + 3 - 5 = 18.
    speed = characterSheet::speed + 16 + 3 * inForce(activatedSpeed) + 3 * (speedBuff ? 1 : 0) -
            5 * inForce(debuffSpeed);
    // The debuff outweighs perk and powerup together: sheet value 2 with all three in force gives
    // 2 + 1 + 1 - 3 = 1.
    atkSpeed = characterSheet::atkSpeed + (ROFBuff ? 1 : 0) + inForce(activatedROF) -
               3 * inForce(debuffROF);

    // Every step is taken of the sheet value, so a buff and a debuff of one kind cancel exactly.
    const int32_t t = getTenPercent(characterSheet::armor, true);
    // Sheet armor 50 has a step of 5: perk and powerup give 60, and a debuff on top brings it to
    // 55. From 0 to 9 the step truncates to 0, so none of them has an effect.
    armor = characterSheet::armor + t * (armorBuff ? 1 : 0) + t * inForce(activatedArmor) -
            t * inForce(debuffArmor);
    const int32_t u = getTenPercent(characterSheet::dotArmor, true);
    DOTArmor = characterSheet::dotArmor + u * (DOTArmorBuff ? 1 : 0) +
               u * inForce(activatedDOTArmor) - u * inForce(debuffDOTArmor);

    for (size_t i = 0; i < weaponDMG.size(); ++i) {
        // Read through the sheet's pointer each frame, so both loadout slots must hold a weapon by
        // the time awake runs.
        const int32_t d = characterSheet::loadout[i]->Damage;
        const int32_t v = getTenPercent(d, true);
        weaponDMG[i] =
            d + v * inForce(activatedDMG) - v * inForce(debuffDMG) + v * (damageBuff ? 1 : 0);
    }
}

void playerProperties::statusEffects(bool debuffArmorFlag, bool debuffSpeedFlag,
                                     bool debuffDamageFlag, bool debuffDOTArmorFlag,
                                     bool debuffROFFlag, int32_t dur) {
    // The template calls back this record's reduce routines. A second hit of one kind runs beside
    // the first, and the debuff stays in force until the last of them ends.
    startDebuffs(*this, debuffArmorFlag, debuffSpeedFlag, debuffDamageFlag, debuffDOTArmorFlag,
                 debuffROFFlag, dur);
}

void playerProperties::powerupEffect(bool speedFlag, bool ROFFlag, bool DMGFlag, bool ArmorFlag,
                                     bool DOTArmorFlag) {
    // Once, however many powerups start together.
    if ((speedFlag || ROFFlag || DMGFlag || ArmorFlag || DOTArmorFlag) && powerupSFX) {
        powerupSFX->play();
    }
    // A new powerup does not extend a running one but adds its own routine: pickups at seconds 0
    // and 3 keep the counter above 0 until second 8.
    if (speedFlag) startRoutine(speedPowerup());
    if (ROFFlag) startRoutine(ROFPowerup());
    if (DMGFlag) startRoutine(DMGPowerup());
    if (ArmorFlag) startRoutine(ArmorPowerup());
    if (DOTArmorFlag) startRoutine(DOTArmorPowerup());
}

engine::Routine playerProperties::powerup(int32_t& counter) {
    // The guard lives across the wait, so the counter drops when the routine ends. The reference
    // stays valid because the callers pass members of this record.
    RaisedCounter raised(counter);
    co_await engine::seconds(powerupSeconds);
}

// The reduce functions are not coroutines themselves: each picks a counter and returns the routine
// that debuff makes, for the caller to start.
engine::Routine playerProperties::reduceArmor(int32_t dur) {
    return debuff(debuffArmor, dur);
}
engine::Routine playerProperties::reduceSpeed(int32_t dur) {
    return debuff(debuffSpeed, dur);
}
engine::Routine playerProperties::reduceDamage(int32_t dur) {
    return debuff(debuffDMG, dur);
}
engine::Routine playerProperties::reduceDOTArmor(int32_t dur) {
    return debuff(debuffDOTArmor, dur);
}
engine::Routine playerProperties::reduceROF(int32_t dur) {
    return debuff(debuffROF, dur);
}
engine::Routine playerProperties::speedPowerup() {
    return powerup(activatedSpeed);
}
engine::Routine playerProperties::ROFPowerup() {
    return powerup(activatedROF);
}
engine::Routine playerProperties::DMGPowerup() {
    return powerup(activatedDMG);
}
engine::Routine playerProperties::ArmorPowerup() {
    return powerup(activatedArmor);
}
engine::Routine playerProperties::DOTArmorPowerup() {
    return powerup(activatedDOTArmor);
}

}  // namespace game
