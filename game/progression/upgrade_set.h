#pragma once

#include <string>

#include "game/core/sheet_perk_flags.h"

namespace game {

// One perk of the roulette: its icon and the flags it grants when taken. The pools and the
// panel hold references to the record of the perk's data asset, never copies.
struct upgradeSet {
    // Name of the icon shown in a roulette slot.
    std::string sprite;
    // The perk's name, shown under its icon.
    std::string title;

    // Granted to the primary weapon.
    bool deathNova = false;
    bool debuffArmor = false;
    bool debuffDamage = false;
    bool debuffDOTArmor = false;
    bool debuffROF = false;
    bool debuffSpeed = false;
    bool DOTHealth = false;
    bool explosion = false;
    bool knockbackBullets = false;
    bool lightningNova = false;
    bool lightningStrike = false;

    // Granted to the secondary weapon.
    bool deathNova1 = false;
    bool debuffArmor1 = false;
    bool debuffDamage1 = false;
    bool debuffDOTArmor1 = false;
    bool debuffROF1 = false;
    bool debuffSpeed1 = false;
    bool DOTHealth1 = false;
    bool explosion1 = false;
    bool knockbackBullets1 = false;
    bool lightningNova1 = false;
    bool lightningStrike1 = false;

    // Granted to the stat sheet.
#define GAME_SHEET_PERK_FLAG(flag, text) bool flag = false;
    GAME_SHEET_PERK_FLAGS(GAME_SHEET_PERK_FLAG)
#undef GAME_SHEET_PERK_FLAG
};

}  // namespace game
