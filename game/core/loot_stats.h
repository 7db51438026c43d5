#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/core/weapon.h"

namespace game {

// One equipment item: a module, a weapon or a protocol slot's stats.
// Weapons are shared objects: the stat sheet's loadout points at the very weapon of its slot.
struct lootStats {
    // Name of the item's icon sprite; empty for the factory weapons.
    std::string itemImage;
    std::string lootName;
    // 0-5 for modules, 6 for dropped weapons; 0 for empty modules, factory weapons, protocols.
    int32_t rarity = 0;
    int32_t maxHealth = 0;
    // Damage bonus carried by protocol slots; the stat calculation does not add it.
    int32_t damagePerBullet = 0;
    int32_t armor = 0;
    int32_t dotArmor = 0;
    int32_t statusDuration = 0;
    int32_t hazardDuration = 0;
    int32_t speed = 0;
    int32_t atkSpeed = 0;
    int32_t statusRes = 0;
    // Two empty weapons from the start; only weapon items fill them.
    std::array<std::shared_ptr<weapon>, 2> loadout = {std::make_shared<weapon>(),
                                                      std::make_shared<weapon>()};
};

}  // namespace game
