/*
 * Computes the player's run stats from the profile's paragon levels and the eleven equipment
 * slots. calculateStats writes the base values, optionally resets the run's equipment, adds the
 * slots in index order and finally points the loadout at the weapons inside slots 9 and 10. Each
 * call starts again from the base values, so repeated calls don't pile up bonuses. All state is
 * static, so the steps depend on their order and on the slots holding records.
 */
#include "game/core/character_sheet.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "game/online/play_fab_saves.h"
#include "rules/sheet_rounding.h"

namespace game {
namespace {

// Base stats are three times the sheet rounding of a power 1.2 of the paragon level's term.
int32_t baseStat(int64_t term) {
    // The result is a multiple of 3, since the rounding comes before the multiplication.
    return 3 * rules::sheetRound(static_cast<float>(term), 1.2f);
}

std::array<std::shared_ptr<weapon>, 2> emptyLoadout() {
    return {std::make_shared<weapon>(), std::make_shared<weapon>()};
}

// Each index gets a record of its own, so writing to one slot leaves the others alone.
std::array<std::shared_ptr<lootStats>, 11> emptySlots() {
    std::array<std::shared_ptr<lootStats>, 11> slots;
    for (auto& slot : slots)
        slot = std::make_shared<lootStats>();
    return slots;
}

std::shared_ptr<lootStats> emptyModule() {
    auto slot = std::make_shared<lootStats>();
    slot->lootName = "Empty Module";
    return slot;
}

std::shared_ptr<lootStats> factoryWeapon(const char* name, int32_t kind, int32_t damageModifier,
                                         int32_t rof, int32_t rofModifier, int32_t element,
                                         float reloadSpeed, int32_t magazineSize) {
    auto slot = emptyModule();
    slot->lootName = name;
    // Only the weapon of this kind is filled in. The kind, 0 or 1, must match the index
    // calculateStats reads from the slot.
    weapon& made = *slot->loadout[static_cast<size_t>(kind)];
    made.damageModifier = damageModifier;
    // The modifier is a percentage, multiplied first so the integer division loses less: 120 base
    // damage at 300 gives 360. damagePerBullet must already be up to date.
    made.Damage = characterSheet::damagePerBullet * damageModifier / 100;
    made.ROF = rof;
    made.ROFModifier = rofModifier;
    made.elementIndex = element;
    made.reloadSpeed = reloadSpeed;
    made.magazineSize = magazineSize;
    made.weaponPrefabIndex = 0;
    made.muzzleFlashIndex = 0;
    return slot;
}

}  // namespace

// These weapons are separate from those in the slots below until calculateStats links them.
std::array<std::shared_ptr<weapon>, 2> characterSheet::loadout = emptyLoadout();
std::array<std::shared_ptr<lootStats>, 11> characterSheet::equipments = emptySlots();

int32_t characterSheet::baseMaxHealth(int32_t level) {
    // Level 5 gives a term of 150. Widening to 64 bits first keeps the multiplication from
    // overflowing at high levels.
    return baseStat(int64_t{level} * 10 + 100);
}

int32_t characterSheet::baseDamagePerBullet(int32_t level) {
    return baseStat(int64_t{level} * 2 + 20);
}

int32_t characterSheet::baseArmor(int32_t level) {
    return baseStat(int64_t{level} + 10);
}

int32_t characterSheet::baseDOTArmor(int32_t level) {
    return baseStat(int64_t{level} + 10);
}

void characterSheet::calculateStats(bool resetHP) {
    maxHealth = baseMaxHealth(PlayFabSaves::maxHealth);
    damagePerBullet = baseDamagePerBullet(PlayFabSaves::damagePerBullet);
    armor = baseArmor(PlayFabSaves::armor);
    dotArmor = baseDOTArmor(PlayFabSaves::DOTArmor);
    statusDuration = 0;
    hazardDuration = 0;
    speed = 0;
    atkSpeed = 0;
    statusRes = 0;

    // Runs after damagePerBullet is set, because the factory weapons read it, and before the loop,
    // so the sums use the emptied slots.
    if (resetHP) resetRunEquipment();

    for (int32_t i = 0; i < static_cast<int32_t>(equipments.size()); ++i) {
        const auto& slot = equipments[static_cast<size_t>(i)];
        if (!slot)
            throw std::logic_error("equipment slot " + std::to_string(i) +
                                   " holds no record; every slot needs one");
        // With speed bonuses 2, 2 and -1 in the first three protocols, the total goes 2, 4 cut to
        // 2, then 1; a single cap at the end would give 2.
        addSlotStats(*slot);
        // Protocols are capped one by one, so their order matters; modules lift past the cap.
        if (i < protocolSlotCount) clampSecondaryStats();
    }

    // Shared, not copied: a perk written into the loadout lands in the slot's weapon.
    loadout[0] = equipments[primaryWeaponSlot]->loadout[0];
    loadout[1] = equipments[secondaryWeaponSlot]->loadout[1];
    if (!loadout[0] || !loadout[1])
        throw std::logic_error("a weapon slot's loadout holds no weapon for its kind");

    // Comes after the loop so that the health filled in includes the slots' bonuses.
    if (resetHP) currentHealth = maxHealth;
}

void characterSheet::resetRunEquipment() {
    // Starts at slot 6, so the six protocols survive a run reset. Slots 9 and 10 are emptied here
    // too and then replaced by the factory weapons.
    for (size_t i = vitalitySlot; i < equipments.size(); ++i)
        equipments[i] = emptyModule();
    equipments[primaryWeaponSlot] = factoryWeapon("Primary Factory", 0, 100, 80, 2, 0, 3.0f, 24);
    equipments[secondaryWeaponSlot] = factoryWeapon("Secondary Factory", 1, 300, 40, 6, 3, 2.5f, 6);
    for (bool* flag : perkFlags())
        *flag = false;
}

void characterSheet::addSlotStats(const lootStats& slot) {
    maxHealth += slot.maxHealth;
    armor += slot.armor;
    dotArmor += slot.dotArmor;
    statusDuration += slot.statusDuration;
    hazardDuration += slot.hazardDuration;
    speed += slot.speed;
    atkSpeed += slot.atkSpeed;
    statusRes += slot.statusRes;
}

// Limits just the five secondary stats to 0 to 2; health and the armor values have no cap.
void characterSheet::clampSecondaryStats() {
    for (int32_t* stat : {&statusDuration, &hazardDuration, &speed, &atkSpeed, &statusRes})
        *stat = std::clamp(*stat, 0, 2);
}

std::array<bool*, characterSheet::perkFlagCount> characterSheet::perkFlags() {
#define GAME_SHEET_PERK_FLAG_ADDRESS(flag, text) &flag,
    // The macro list expands to one address per flag. Its length has to match perkFlagCount: a
    // shorter list would leave null pointers that the loops over the flags dereference.
    return {GAME_SHEET_PERK_FLAGS(GAME_SHEET_PERK_FLAG_ADDRESS)};
#undef GAME_SHEET_PERK_FLAG_ADDRESS
}

void characterSheet::reset() {
    for (int32_t* stat : {&maxHealth, &currentHealth, &damagePerBullet, &armor, &dotArmor,
                          &statusDuration, &hazardDuration, &speed, &atkSpeed, &statusRes})
        *stat = 0;
    loadout = emptyLoadout();
    for (bool* flag : perkFlags())
        *flag = false;
    // Fresh records also break the link between loadout and slots 9 and 10 until the next
    // calculateStats.
    equipments = emptySlots();
}

}  // namespace game
