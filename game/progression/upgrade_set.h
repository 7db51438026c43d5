#pragma once

#include <string>

#include "game/core/sheet_perk_flags.h"
#include "game/core/weapon_perk_flags.h"

namespace game {

// One perk of the roulette: its icon and the flags it grants when taken. The pools and the
// panel hold references to the record of the perk's data asset, never copies.
struct upgradeSet {
    // Name of the icon shown in a roulette slot.
    std::string sprite;
    // The perk's name, shown under its icon.
    std::string title;

    // Granted to the primary weapon (`flag`) and to the secondary weapon (`flag1`).
#define GAME_WEAPON_PERK_FLAG(flag, primaryText, secondaryText) \
    bool flag = false;                                          \
    bool flag##1 = false;
    GAME_WEAPON_PERK_FLAGS(GAME_WEAPON_PERK_FLAG)
#undef GAME_WEAPON_PERK_FLAG

    // Granted to the stat sheet.
#define GAME_SHEET_PERK_FLAG(flag, text) bool flag = false;
    GAME_SHEET_PERK_FLAGS(GAME_SHEET_PERK_FLAG)
#undef GAME_SHEET_PERK_FLAG
};

}  // namespace game
