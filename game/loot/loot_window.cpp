/*
 * Sets a found piece of equipment beside the one the stat sheet holds in the same slot, then puts
 * the find into the sheet or turns it into money. displayInfo must come first: it stores the item,
 * its slot and the drop object, and equip and sell act on those three. Both choices ask dropTaken
 * before anything else and finish through close, so one drop gives one item or one payment.
 */
#include "game/loot/loot_window.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/character_sheet.h"
#include "game/core/game_manager.h"
#include "game/core/loot_stats.h"
#include "game/core/scene_system.h"
#include "game/loot/item_description.h"
#include "game/online/play_fab_saves.h"

namespace game {

// Every reference displayInfo writes through is checked here, which is why it can dereference them
// without tests of its own.
void LootWindow::awake() {
    const std::string where = "LootWindow on '" + object().name() + "': ";
    auto require = [&where](bool present, const char* field) {
        if (!present) throw std::invalid_argument(where + field + " is not set");
    };
    require(bool(foundItemDescription), "foundItemDescription");
    require(bool(foundItemName), "foundItemName");
    require(bool(equippedItemDescription), "equippedItemDescription");
    require(bool(equippedItemName), "equippedItemName");
    require(bool(foundItemImage), "foundItemImage");
    require(bool(foundItemBGRarity), "foundItemBGRarity");
    require(bool(equippedItemImage), "equippedItemImage");
    require(bool(equippedItemBGRarity), "equippedItemBGRarity");
    if (rarityColor.size() != 7)
        throw std::invalid_argument(where + "rarityColor needs 7 colours, one per rarity, has " +
                                    std::to_string(rarityColor.size()));
    gameManager::lootWindow = this;
    object().setActive(false);
}

engine::Vec4 LootWindow::tint(int32_t rarity) const {
    if (rarity < 0 || static_cast<size_t>(rarity) >= rarityColor.size())
        throw std::out_of_range("LootWindow on '" + object().name() +
                                "' has no colour for rarity " + std::to_string(rarity));
    return rarityColor[static_cast<size_t>(rarity)];
}

// The item's own icon wins whatever the slot; the slot decides between the fallbacks when that
// icon is empty.
std::string LootWindow::iconFor(const lootStats& item, int32_t slot) const {
    if (!item.itemImage.empty()) return item.itemImage;
    if (slot == characterSheet::primaryWeaponSlot) return defaultPrimaryGun;
    if (slot == characterSheet::secondaryWeaponSlot) return defaultSecondaryGun;
    return nullItemImage;
}

// Both checks run before the first assignment, so a rejected slot or a null item leaves the find
// shown before untouched.
void LootWindow::displayInfo(std::shared_ptr<lootStats> info, int32_t slot, engine::Object& obj) {
    if (slot < characterSheet::vitalitySlot || slot > characterSheet::secondaryWeaponSlot)
        throw std::out_of_range("LootWindow: slot " + std::to_string(slot) +
                                " is not an equipment slot (6-10)");
    if (!info) throw std::invalid_argument("LootWindow: the drop '" + obj.name() + "' has no item");
    // info is empty after the move; everything below has to read stats.
    stats = std::move(info);
    lootObj = &obj;
    index = slot;

    foundItemName->setText(stats->lootName);
    foundItemDescription->setText(itemDescription::of(*stats, slot));
    foundItemImage->sprite = stats->itemImage;
    foundItemBGRarity->color = tint(stats->rarity);

    const lootStats& held = *characterSheet::equipments[static_cast<size_t>(slot)];
    // A factory weapon has no icon either, so an empty icon alone does not prove an empty slot.
    // Weapon slots therefore keep their stat lines.
    const bool emptyModule = held.itemImage.empty() && slot < characterSheet::primaryWeaponSlot;
    equippedItemImage->sprite = iconFor(held, slot);
    equippedItemName->setText(held.lootName);
    equippedItemDescription->setText(emptyModule ? std::string(emptySlotText)
                                                 : itemDescription::of(held, slot));
    equippedItemBGRarity->color = tint(held.rarity);
}

// A drop marked for destruction can still be reached through lootObj, so an empty reference and a
// drop being destroyed both count as taken.
bool LootWindow::dropTaken() const {
    return !lootObj || lootObj->destroying();
}

// Callers must have passed dropTaken, since lootObj is dereferenced unchecked.
void LootWindow::close() {
    scene().destroy(*lootObj);
    object().setActive(false);
}

void LootWindow::equip() {
    if (dropTaken() || !stats) return;
    // The record itself goes into the slot; the one it replaces is dropped.
    characterSheet::equipments[static_cast<size_t>(index)] = stats;
    // Has to follow the assignment above, or the totals would still be those of the replaced item.
    characterSheet::calculateStats(false);
    close();
}

// Integer division rounds down before the clamp: a reward of 12 pays 2, while 4 gives 0 and is
// raised to 1.
int32_t LootWindow::salePrice(int32_t levelMoneyReward) {
    return std::clamp(levelMoneyReward / 5, 1, 999999999);
}

void LootWindow::sell() {
    if (dropTaken()) return;
    // Closing marks the drop as destroyed before the money is added, so a repeated click stops at
    // dropTaken and is not paid again.
    close();
    const int32_t amount = salePrice(SceneSystem::levelMoneyReward);
    SceneSystem::money += amount;
    PlayFabSaves::AddMoney(amount);
}

}  // namespace game
