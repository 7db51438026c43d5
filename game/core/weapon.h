#pragma once

#include <cstdint>

#include "game/core/weapon_perk_flags.h"

namespace game {

// One weapon: the numbers and perk flags its bullets carry. All zero or false when created.
struct weapon {
    // Damage of one bullet: the sheet's damagePerBullet x damageModifier / 100 when it was made.
    int32_t Damage = 0;
    // Percentage of the base damage this weapon deals.
    int32_t damageModifier = 0;
    int32_t elementIndex = 0;
    // Seconds to recharge an empty magazine.
    float reloadSpeed = 0.0f;
    int32_t magazineSize = 0;
    int32_t ROF = 0;
    // How strongly each point of atkSpeed shortens the firing interval.
    int32_t ROFModifier = 0;
    // The perk flags its bullets carry.
#define GAME_WEAPON_PERK_FLAG(flag, primaryText, secondaryText) bool flag = false;
    GAME_WEAPON_PERK_FLAGS(GAME_WEAPON_PERK_FLAG)
#undef GAME_WEAPON_PERK_FLAG
    // Which of the weapon kind's models is shown.
    int32_t weaponPrefabIndex = 0;
    // Variant: bullet emitter, dropped name and icon, and element of the weapon.
    int32_t muzzleFlashIndex = 0;
};

}  // namespace game
