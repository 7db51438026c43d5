#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

struct lootStats;

// The window a touched equipment drop opens: the found item beside the item now in the same
// slot of the stat sheet, each with name, icon, rarity-tinted background and stat lines, and
// two choices, equip or sell. Either one destroys the drop and closes the window. Its card
// arrays, indexed by equipment slot, are also what the inventory view draws into.
class LootWindow : public engine::Behaviour {
  public:
    // The found item now shown and its equipment slot (6-10).
    std::shared_ptr<lootStats> stats;
    int32_t index = 0;
    // Background tint by rarity 0-6.
    std::vector<engine::Vec4> rarityColor;
    engine::Ref<engine::ui::Text> foundItemDescription;
    engine::Ref<engine::ui::Text> foundItemName;
    engine::Ref<engine::ui::Text> equippedItemDescription;
    engine::Ref<engine::ui::Text> equippedItemName;
    engine::Ref<engine::ui::Image> foundItemImage;
    engine::Ref<engine::ui::Image> foundItemBGRarity;
    engine::Ref<engine::ui::Image> equippedItemImage;
    engine::Ref<engine::ui::Image> equippedItemBGRarity;
    // Icons shown for an empty module slot and for the factory weapons, which have none.
    std::string nullItemImage;
    std::string defaultPrimaryGun;
    std::string defaultSecondaryGun;
    // The drop being looked at.
    engine::Ref<engine::Object> lootObj;
    // Per equipment slot (entries 6-10 used), for the inventory view.
    std::array<engine::Ref<engine::ui::Text>, 11> inventoryItemNames;
    std::array<engine::Ref<engine::ui::Text>, 11> inventoryItemDescription;
    std::array<engine::Ref<engine::ui::Image>, 11> inventoryItemImage;
    std::array<engine::Ref<engine::ui::Image>, 11> inventoryItemRarityBG;

    // The text the equipped side shows for an empty module slot.
    static constexpr const char* emptySlotText = "Slot empty";

    // Publishes itself as gameManager.lootWindow and hides its object. Throws
    // std::invalid_argument naming the object when a label or image is missing or there are
    // not seven rarity colours.
    void awake() override;

    // Shows `info`, found by the drop `obj`, for equipment slot `slot` (6-10), beside the item
    // the sheet holds there. Throws std::out_of_range naming the slot outside 6-10.
    void displayInfo(std::shared_ptr<lootStats> info, int32_t slot, engine::Object& obj);
    // Puts the found item into its slot and recomputes the sheet (keeping health, slots and
    // perks), so a module counts and a weapon fires at once; destroys the drop, closes.
    void equip();
    // Destroys the drop, closes and pays a fifth of the level's reward, at least 1.
    void sell();

    // The sale price at the level reward `levelMoneyReward`: reward / 5 within 1-999999999.
    static int32_t salePrice(int32_t levelMoneyReward);
    // The tint of rarity `rarity`. Throws std::out_of_range naming the rarity without a colour.
    engine::Vec4 tint(int32_t rarity) const;
    // The icon an item in `slot` shows: its own, else the empty-slot or default weapon icon.
    std::string iconFor(const lootStats& item, int32_t slot) const;

  private:
    // The window acts once per drop: a second click in the same frame finds it gone.
    bool dropTaken() const;
    void close();
};

}  // namespace game
