#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace game {

// One protocol item of the player's inventory. Records are shared (std::shared_ptr) between the
// inventory list and the protocol screens, which write SlotIdentifier into them.
struct inventoryItemStats {
    inventoryItemStats(std::string name, int32_t _imgIndex, int32_t _level, int32_t equipped,
                       int32_t _maxHp, int32_t _dPB, int32_t _arm, int32_t _DOTArmor,
                       int32_t _stDur, int32_t _HazDur, int32_t _Spd, int32_t _atkSpd,
                       int32_t _statRes)
        : itemName(std::move(name)),
          imageIndex(_imgIndex),
          level(_level),
          isEquipped(equipped),
          MaxHealth(_maxHp),
          DamagePerBullet(_dPB),
          Armor(_arm),
          DOTArmor(_DOTArmor),
          statusDuration(_stDur),
          hazardDuration(_HazDur),
          speed(_Spd),
          atkSpeed(_atkSpd),
          statusRes(_statRes) {}

    // Display slot tag given by the protocol screens ("inventory3", "equip1"); empty at first.
    std::string SlotIdentifier;
    // Backend item instance id; empty for records not granted yet.
    std::string instanceID;
    std::string itemName;
    int32_t imageIndex = 0;
    int32_t level = 0;
    // -1 new and never viewed, 0 in the collection, n >= 1 equipped in slot n.
    int32_t isEquipped = 0;
    int32_t MaxHealth = 0;
    int32_t DamagePerBullet = 0;
    int32_t Armor = 0;
    int32_t DOTArmor = 0;
    int32_t statusDuration = 0;
    int32_t hazardDuration = 0;
    int32_t speed = 0;
    int32_t atkSpeed = 0;
    int32_t statusRes = 0;
};

}  // namespace game
