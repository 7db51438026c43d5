#pragma once

#include <cstdint>

// A weapon's perk flags, each with the text the roulette shows when it grants the flag to the
// primary and to the secondary weapon, in the order a taken perk grants them (of a perk with
// several, the last one's text stays shown). The weapon, the perk record (which names the
// secondary weapon's flag with a trailing 1: `debuffArmor1`) and the catalogue declare and walk
// their weapon flags from this one list, so a flag added here reaches every holder at once.
// The perk assets name the flags as written here.
#define GAME_WEAPON_PERK_FLAGS(FLAG)                                                               \
    FLAG(debuffArmor, "Primary weapon now reduces armor", "Secondary weapon now reduces armor")    \
    FLAG(debuffDamage, "Primary weapon now reduces damage", "Secondary weapon now reduces damage") \
    FLAG(debuffDOTArmor, "Primary weapon now reduces Burn Resistance",                             \
         "Secondary weapon now reduces Burn Resistance")                                           \
    FLAG(debuffROF, "Primary weapon now reduces rate of fire",                                     \
         "Secondary weapon now reduces rate of fire")                                              \
    FLAG(debuffSpeed, "Primary weapon now reduces movement speed",                                 \
         "Secondary weapon now reduces movement speed")                                            \
    FLAG(deathNova, "When primary elements matched, causes nova when target die",                  \
         "When secondary elements matched, causes nova when target die")                           \
    FLAG(DOTHealth, "When primary elements matched, inflicts Burn damage over time",               \
         "When secondary elements matched, inflicts Burn damage over time")                        \
    FLAG(explosion, "When primary elements matched, deal area of effect explosion",                \
         "When secondary elements matched, deal area of effect explosion")                         \
    FLAG(knockbackBullets, "Primary weapon knocks target away",                                    \
         "Secondary weapon knocks target away")                                                    \
    FLAG(lightningNova, "When primary elements matched, causes lightning nova",                    \
         "When secondary elements matched, causes lightning nova")                                 \
    FLAG(lightningStrike, "When primary elements matched, deal area of effect lightning strike",   \
         "When secondary elements matched, deal area of effect lightning strike")

namespace game {

#define GAME_COUNT_WEAPON_PERK_FLAG(flag, primaryText, secondaryText) +1
// How many flags the list holds.
inline constexpr int32_t weaponPerkFlagCount =
    0 GAME_WEAPON_PERK_FLAGS(GAME_COUNT_WEAPON_PERK_FLAG);
#undef GAME_COUNT_WEAPON_PERK_FLAG

}  // namespace game
