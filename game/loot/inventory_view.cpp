/*
 * Redraws the equipment cards from the character sheet on each update, so a swapped item shows
 * without any notification. Modules and weapons share one drawing helper and differ in the text
 * passed to it. Without a loot window nothing is drawn.
 */
#include "game/loot/inventory_view.h"

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/character_sheet.h"
#include "game/core/element.h"
#include "game/core/loot_stats.h"
#include "game/loot/item_description.h"
#include "game/loot/loot_window.h"

namespace game {
namespace {

// The slot indexes both the sheet's equipment and the window's widget arrays. A missing widget is
// skipped, but the slot must hold an item, because it is dereferenced unchecked.
void drawCard(const LootWindow& window, int32_t slot, const std::string& text) {
    const auto i = static_cast<size_t>(slot);
    const lootStats& item = *characterSheet::equipments[i];
    if (auto* image = window.inventoryItemImage[i].get())
        image->sprite = window.iconFor(item, slot);
    if (auto* background = window.inventoryItemRarityBG[i].get())
        background->color = window.tint(item.rarity);
    if (auto* description = window.inventoryItemDescription[i].get()) description->setText(text);
    if (auto* name = window.inventoryItemNames[i].get()) name->setText(item.lootName);
}

}  // namespace

void inventoryView::update() {
    const LootWindow* window = lootWindow.get();
    if (!window) return;
    for (int32_t slot = characterSheet::vitalitySlot; slot <= characterSheet::stabilitySlot;
         ++slot) {
        // An item with no stat above 0 yields an empty text, which is how an empty slot is
        // recognised.
        const std::string text =
            itemDescription::statLines(*characterSheet::equipments[static_cast<size_t>(slot)]);
        drawCard(*window, slot, text.empty() ? std::string(LootWindow::emptySlotText) : text);
    }
    // Weapon cards show only the weapon's own lines.
    drawCard(*window, characterSheet::primaryWeaponSlot,
             itemDescription::weaponLines(
                 *characterSheet::equipments[characterSheet::primaryWeaponSlot]->loadout[0],
                 element::primaryKind));
    // A secondary weapon sits in entry 1 of its item's loadout, a primary in entry 0; that entry
    // must be set.
    drawCard(*window, characterSheet::secondaryWeaponSlot,
             itemDescription::weaponLines(
                 *characterSheet::equipments[characterSheet::secondaryWeaponSlot]->loadout[1],
                 element::secondaryKind));
}

}  // namespace game
