#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "game/core/loot_stats.h"
#include "game/core/sheet_perk_flags.h"
#include "game/core/weapon.h"

namespace game {

// The player's stat sheet for the current run: base stats, the two weapons, the perks won and
// the eleven equipment slots. Process-wide; survives scene loads.
struct characterSheet {
    static inline int32_t maxHealth = 0;
    // Health carried from level to level; the player's health overwrites it every frame.
    static inline int32_t currentHealth = 0;
    static inline int32_t damagePerBullet = 0;
    static inline int32_t armor = 0;
    static inline int32_t dotArmor = 0;
    static inline int32_t statusDuration = 0;
    static inline int32_t hazardDuration = 0;
    static inline int32_t speed = 0;
    static inline int32_t atkSpeed = 0;
    static inline int32_t statusRes = 0;

    // Index 0 the primary weapon, 1 the secondary; shared with the weapon slots 9 and 10.
    // Two empty weapons from process start.
    static std::array<std::shared_ptr<weapon>, 2> loadout;

    // The perks won this run, all false until the roulette grants one.
#define GAME_SHEET_PERK_FLAG(flag, text) static inline bool flag = false;
    GAME_SHEET_PERK_FLAGS(GAME_SHEET_PERK_FLAG)
#undef GAME_SHEET_PERK_FLAG

    // Slots 0-5 protocols, 6 vitality, 7 resistance, 8 stability module, 9 primary weapon,
    // 10 secondary weapon. Never empty: a slot nobody filled holds an all-zero record.
    static std::array<std::shared_ptr<lootStats>, 11> equipments;

    static constexpr int32_t protocolSlotCount = 6;
    static constexpr int32_t vitalitySlot = 6;
    static constexpr int32_t resistanceSlot = 7;
    static constexpr int32_t stabilitySlot = 8;
    static constexpr int32_t primaryWeaponSlot = 9;
    static constexpr int32_t secondaryWeaponSlot = 10;
    static constexpr int32_t perkFlagCount = sheetPerkFlagCount;

    // Rebuilds the sheet from the profile's paragon levels and the slots. With resetHP (start
    // of a run) the modules are emptied, the factory weapons made, the perks cleared and the
    // health filled; without it slots, weapons, perks and currentHealth stay as they are.
    static void calculateStats(bool resetHP);

    // The base stats a paragon level gives, before equipment: health 3 x R((n x 10 + 100) ^ 1.2),
    // damage 3 x R((n x 2 + 20) ^ 1.2), armor and burn resistance 3 x R((n + 10) ^ 1.2).
    static int32_t baseMaxHealth(int32_t level);
    static int32_t baseDamagePerBullet(int32_t level);
    static int32_t baseArmor(int32_t level);
    static int32_t baseDOTArmor(int32_t level);

    // The perk flags in the order of their list, for code that walks them all.
    static std::array<bool*, perkFlagCount> perkFlags();

    // Back to the process-start state: numbers 0, flags false, empty weapons and slots.
    static void reset();

  private:
    static void resetRunEquipment();
    static void addSlotStats(const lootStats& slot);
    static void clampSecondaryStats();
};

}  // namespace game
