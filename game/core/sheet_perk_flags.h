#pragma once

#include <cstdint>

// The stat sheet's perk flags, each with the text the roulette shows when it grants the flag, in
// the order a taken perk grants them (of a perk with several, the last one's text stays shown).
// The sheet, the perk record and the player's record declare their flags from this one list and
// copy them by it, so a flag added here reaches every holder and the catalogue at once:
//
//     #define DECLARE_FLAG(flag, text) bool flag = false;
//     GAME_SHEET_PERK_FLAGS(DECLARE_FLAG)
//     #undef DECLARE_FLAG
//
// The perk assets name the flags as written here.
#define GAME_SHEET_PERK_FLAGS(FLAG)                                                             \
    /* Permanent buffs. */                                                                      \
    FLAG(speedBuff, "Movement speed increased")                                                 \
    FLAG(ROFBuff, "Rate of fire increased")                                                     \
    FLAG(damageBuff, "Overall damage increased")                                                \
    FLAG(armorBuff, "Armor increased")                                                          \
    FLAG(DOTArmorBuff, "Burn Resistance increased")                                             \
    /* Killed enemies may drop powerups of the kind. */                                         \
    FLAG(powerupSpeed, "Killed enemies now has a chance to drop movement speed powerups")       \
    FLAG(powerupROF, "Killed enemies now has a chance to drop rate of fire powerups")           \
    FLAG(powerupDMG, "Killed enemies now has a chance to drop damage powerups")                 \
    FLAG(powerupArmor, "Killed enemies now has a chance to drop armor powerups")                \
    FLAG(powerupDOTArmor, "Killed enemies now has a chance to drop Burn Resistance powerups")   \
    /* What a weapon swap does. */                                                              \
    FLAG(knockbackWhenSwap, "Cast knockback to nearby enemies when you swap weapon")            \
    FLAG(dmgBuffWhenSwap, "Increased damage for a while when you swap weapon")                  \
    FLAG(ROFBuffWhenSwap, "Increased rate of fire for a while when you swap weapon")            \
    FLAG(speedBuffWhenSwap, "Increased movement speed for a while when you swap weapon")        \
    FLAG(ArmorBuffWhenSwap, "Increased armor for a while when you swap weapon")                 \
    FLAG(DOTArmorBuffWhenSwap, "Increased Burn Resistance for a while when you swap weapon")    \
    FLAG(autoSwap, "Automatically swaps weapon every 5 seconds and no longer need to recharge") \
    /* Novas. */                                                                                \
    FLAG(novaWhenSwap, "Cast nova when you swap weapon")                                        \
    FLAG(novaWhenPickupPowerups, "Cast nova when you pick powerups")                            \
    FLAG(novaWhenStartFiring, "Cast nova when you started shooting")                            \
    FLAG(novaWhenStopFiring, "Cast nova when you stopped shooting")

namespace game {

#define GAME_COUNT_PERK_FLAG(flag, text) +1
// How many flags the list holds.
inline constexpr int32_t sheetPerkFlagCount = 0 GAME_SHEET_PERK_FLAGS(GAME_COUNT_PERK_FLAG);
#undef GAME_COUNT_PERK_FLAG

}  // namespace game
