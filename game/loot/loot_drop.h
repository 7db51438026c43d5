#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"
#include "game/core/loot_stats.h"
#include "game/core/weapon.h"

namespace engine {
class Collider;
class RigidBody;
class SphereCollider;
}  // namespace engine

namespace game {

// An equipment drop: the pickup a killed enemy leaves from difficulty 6 up. When created it
// rolls one run item for one of the sheet's slots 6-10 (a vitality, resistance or stability
// module, or a primary or secondary weapon) and shows the beam of its rarity; it falls, comes to
// rest, and can be picked up only after more than a second without enemies. Touching it holds
// the player and opens the loot window; the window's equip or sell destroys the drop, which
// gives the player control back.
class lootDrop : public engine::Behaviour {
  public:
    // Designer values: module icons by kind, weapon icons and names by variant index, and one
    // beam object per rarity 0-6.
    std::vector<std::string> itemAImages;
    std::vector<std::string> itemBImages;
    std::vector<std::string> itemCImages;
    std::vector<std::string> primaryImages;
    std::vector<std::string> primaryNames;
    std::vector<std::string> secondaryImages;
    std::vector<std::string> secondaryNames;
    std::vector<engine::Ref<engine::Object>> rarityRay;

    // The rarity being computed: the number of secondary stats a module rolled, 6 for weapons.
    int32_t rarityScore = 0;
    std::shared_ptr<lootStats> loot;
    // The equipment slot the item is for, 6-10.
    int32_t lootSlot = 0;
    // The rolled values; itemVariation keeps those its slot needs.
    int32_t maxHealth = 0;
    int32_t damagePerBullet = 0;
    int32_t armor = 0;
    int32_t dotArmor = 0;
    int32_t statusDuration = 0;
    int32_t hazardDuration = 0;
    int32_t speed = 0;
    int32_t atkSpeed = 0;
    int32_t statusRes = 0;
    // The pickup trigger; armed only while no enemy is alive and no find's window is open.
    engine::Ref<engine::SphereCollider> col;
    // The player that touched the drop; empty until then.
    engine::Ref<engine::Object> player;
    // The rolled primary (0) and secondary (1) weapons.
    std::array<std::shared_ptr<weapon>, 2> loadout = {std::make_shared<weapon>(),
                                                      std::make_shared<weapon>()};
    // Present until the drop has come to rest.
    engine::Ref<engine::RigidBody> rb;
    // Seconds since creation.
    float timer = 0.0f;
    // Seconds since enemies were last seen.
    float enableColTimer = 0.0f;

    static constexpr int32_t firstSlot = 6;
    static constexpr int32_t weaponRarity = 6;
    static constexpr int32_t rarityCount = 7;
    // The drop settles, and is armed, only after more than this many seconds.
    static constexpr float settleSeconds = 1.0f;
    static constexpr float armSeconds = 1.0f;

    // The name prefix of a module of rarity 0-5 ("Obsolete " ... "Superior ").
    static std::string_view rarityPrefix(int32_t rarity);

    // Disarms the trigger, rolls the slot and the item and shows the rarity's beam. Throws
    // std::invalid_argument naming the object when the trigger sphere, the body or a beam is
    // missing, and std::logic_error when no player exists to roll the weapons for.
    void awake() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onDestroy() override;

    // The item for equipment slot `index` (6-10); nullptr for any other slot. Throws
    // std::out_of_range naming the list when an icon or name list lacks the rolled entry.
    std::shared_ptr<lootStats> itemVariation(int32_t index);
    // Rolls every value of the drop, whatever the slot.
    void randomizeValue();

  private:
    void rollWeapon(int32_t kind, int32_t modifier, int32_t modifierSpread, int32_t rof,
                    int32_t rofStep, int32_t magazineMin, int32_t magazineEnd);
    std::shared_ptr<lootStats> module(int32_t index);
    std::shared_ptr<lootStats> weaponItem(int32_t kind);
};

}  // namespace game
