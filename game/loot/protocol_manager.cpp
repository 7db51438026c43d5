/*
 * Shows the player's protocols and sends equip, sell and upgrade requests for the selected one.
 * While enabled, the manager has populateCollection run from the PlayFabSaves update loop; it
 * splits the inventory into equipped and collection lists, copies the equipped ones into the stat
 * sheet and redraws buttons and totals. Buttons find their protocol again through the
 * SlotIdentifier written during that pass. displayInfo sets selected_, which the three actions
 * need, and they share send, which lets one request run at a time.
 */
#include "game/loot/protocol_manager.h"

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/core/character_sheet.h"
#include "game/loot/protocol_button.h"
#include "game/loot/protocol_sprites.h"
#include "game/loot/protocol_values.h"
#include "game/online/inventory_item_stats.h"
#include "game/online/play_fab_inventory.h"
#include "game/online/play_fab_saves.h"
#include "game/online/status_message.h"
#include "rules/protocol_rules.h"

namespace game {
namespace {

// A nameless filler for a free sheet slot; populateButtons recognises it by the empty name.
std::shared_ptr<inventoryItemStats> blankProtocol() {
    return std::make_shared<inventoryItemStats>("", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// An index outside the sprite list gives an empty sprite name instead of reading past the end.
std::string spriteOf(int32_t imageIndex) {
    const auto i = static_cast<size_t>(imageIndex);
    return imageIndex >= 0 && i < protocolSprites::sprites.size() ? protocolSprites::sprites[i]
                                                                  : std::string();
}

// The text of the button's child label: the protocol's level.
void showLevel(engine::Object& button, int32_t level) {
    for (auto* label : button.getComponentsInChildren<engine::ui::Text>(true)) {
        // A Text on the button object itself is passed over; the first one found on another object
        // below it gets the level.
        if (&label->object() != &button) {
            label->setText(std::to_string(level));
            return;
        }
    }
}

}  // namespace

void protocolManager::start() {
    if (loadingScreen) loadingScreen->setActive(true);
    // Fills the shared list that spriteOf and the protocol drops read; a drop picks its icon index
    // from the size of this list.
    protocolSprites::sprites = protocolImages;
    if (popup) popup->setActive(false);
}

void protocolManager::onEnable() {
    // The callback captures this, so the handle is kept for onDisable to take it out of the loop
    // again.
    refresh_ = PlayFabSaves::updateLoop.add([this] { populateCollection(); });
}

void protocolManager::onDisable() {
    PlayFabSaves::updateLoop.remove(refresh_);
}

void protocolManager::populateCollection() {
    // The loading screen outlasts the first pass and goes at the second. Passes started by
    // equipItem, sellItem and upgrade count as well.
    if (++updateCount >= 2 && loadingScreen) loadingScreen->setActive(false);
    equippedItems.clear();
    collectionItems.clear();
    equipID = 0;
    inventoryID = 0;
    for (const auto& protocol : PlayFabInventory::item) {
        // Zero and negative values both belong to the collection; a positive value is the equip
        // slot. Protocols with the values 0, 2, 0 become inventory0, equip0 and inventory1.
        if (protocol->isEquipped <= 0) {
            collectionItems.push_back(protocol);
            protocol->SlotIdentifier = "inventory" + std::to_string(inventoryID++);
        } else {
            equippedItems.push_back(protocol);
            protocol->SlotIdentifier = "equip" + std::to_string(equipID++);
        }
    }
    // The loop below reads exactly sheetSlots entries, so a shorter list is padded with blanks.
    // Writing the blanks also clears sheet slots whose protocol was taken off.
    while (equippedItems.size() < static_cast<size_t>(sheetSlots))
        equippedItems.push_back(blankProtocol());
    // The sheet's protocol slots follow the inventory order of the equipped protocols.
    for (size_t j = 0; j < static_cast<size_t>(sheetSlots); ++j)
        characterSheet::equipments[j] = protocolValues::sheetSlot(*equippedItems[j]);
    populateButtons();
    displayStats();
}

void protocolManager::populateButtons() {
    for (size_t k = 0; k < collectionButtons.size(); ++k) {
        engine::Object* button = collectionButtons[k].get();
        if (!button) continue;
        // Button k shows collection entry k; with 3 entries, buttons 0 to 2 are shown and the rest
        // hidden.
        const bool shown = k < collectionItems.size();
        button->setActive(shown);
        if (!shown) continue;
        const inventoryItemStats& protocol = *collectionItems[k];
        showLevel(*button, protocol.level);
        if (auto* slot = button->getComponent<protocolButton>()) {
            if (slot->icon) slot->icon->sprite = spriteOf(protocol.imageIndex);
            slot->itemID = protocol.SlotIdentifier;
            if (slot->Badge) slot->Badge->setActive(protocol.isEquipped == -1);
        }
    }
    for (const auto& protocol : equippedItems) {
        if (protocol->itemName.empty()) continue;
        // Blanks were skipped above, so isEquipped is at least 1 and the cast cannot wrap. The
        // button follows this value and not the list order: a first equipped protocol with value 3
        // is equip0 and fills sheet slot 0, yet appears on button 3.
        const auto s = static_cast<size_t>(protocol->isEquipped);
        if (s < equippedButtons.size() && equippedButtons[s]) {
            engine::Object& button = *equippedButtons[s];
            showLevel(button, protocol->level);
            if (auto* slot = button.getComponent<protocolButton>()) {
                if (slot->icon) slot->icon->sprite = spriteOf(protocol->imageIndex);
                slot->itemID = protocol->SlotIdentifier;
            }
        }
        if (s < equipWindowButtons.size() && equipWindowButtons[s])
            equipWindowButtons[s]->sprite = spriteOf(protocol->imageIndex);
    }
}

// The sheet is recalculated first because the value label prints its totals. The two labels are
// matched line by line, blank lines included, so a stat added or moved in one must be added or
// moved in the other.
void protocolManager::displayStats() {
    characterSheet::calculateStats(true);
    if (statName)
        statName->setText(
            "<b>PRIMARY STATS</b>\nhealth\nBase Damage\nArmor\nBurn Resistance\n\n<b>SECONDARY "
            "STATS</b>\nMovement Speed\nRate of Fire Bonus\nStatus Effect Duration Reduction on "
            "Self\nStatus Effect Duration on Enemies\nHazard Duration");
    if (statValue) {
        using std::to_string;
        statValue->setText(
            "<b>No Cap</b>\n" + to_string(characterSheet::maxHealth) + "\n" +
            to_string(characterSheet::damagePerBullet) + "\n" + to_string(characterSheet::armor) +
            "\n" + to_string(characterSheet::dotArmor) + "\n\n<b>Cap at 2</b>\n" +
            to_string(characterSheet::speed) + "\n" + to_string(characterSheet::atkSpeed) + "\n" +
            to_string(characterSheet::statusRes) + "\n" +
            to_string(characterSheet::statusDuration) + "\n" +
            to_string(characterSheet::hazardDuration));
    }
}

// An index outside the inventory, such as the -1 of findItem, returns early and leaves the earlier
// selection and popup as they are.
void protocolManager::displayInfo(int32_t loot, bool isViewingCollection) {
    const auto& items = PlayFabInventory::item;
    if (loot < 0 || static_cast<size_t>(loot) >= items.size()) return;
    // The record is kept besides its position, so the later actions do not depend on the order of
    // the list.
    selected_ = items[static_cast<size_t>(loot)];
    selectedItemID = loot;
    selectedItemLevel = selected_->level;
    if (selected_->isEquipped < 0) {
        // Seen now: the backend moves it to the collection and the badge goes at a refresh.
        PlayFabSaves::equipItem(selected_->instanceID, selected_->instanceID, 0);
    }
    if (selectionDescriptionText)
        selectionDescriptionText->setText(protocolValues::description(
            *selected_, selectedItemLevel, protocolValues::labels::protocolManager));
    if (selectionName) selectionName->setText(selected_->itemName);
    // Equip and sell are offered for a protocol opened from the collection and hidden for one
    // opened from an equip slot.
    for (const auto& control : equipAndSellButton) {
        if (control) control->setActive(isViewingCollection);
    }
    if (popup) popup->setActive(true);
}

// Runs call at once with a pair of handlers for success and refusal. A request made while another
// is pending, or with nothing selected, is dropped silently.
template <typename Send>
void protocolManager::send(Send&& call) {
    if (waiting_ || !selected_) return;
    // Set before the call, because an answer delivered during it would otherwise be overwritten
    // and leave the manager waiting for good.
    waiting_ = true;
    if (messageText) messageText->setText("");
    // The answer may arrive after the manager is gone, so the handlers test this reference instead
    // of using a bare this.
    const engine::Ref<protocolManager> self(*this);
    call(functionOutcome{[self](const FunctionResult&) {
                             if (self) self->waiting_ = false;
                         },
                         [self](const std::string& message) {
                             if (self) self->refused(message);
                         }});
}

// A refusal ends the wait just as success does, so the player can try again.
void protocolManager::refused(const std::string& message) {
    waiting_ = false;
    if (messageText) messageText->setText(message);
    showStatusMessage(message);
}

void protocolManager::equipItem(int32_t equipSlot) {
    // The instance now in the target slot goes along with the request; the string stays empty when
    // the slot is free.
    std::string holder;
    for (const auto& protocol : PlayFabInventory::item) {
        if (protocol->isEquipped == equipSlot) {
            holder = protocol->instanceID;
            break;
        }
    }
    // Capturing by reference is fine here because send calls the lambda before it returns.
    send([&](functionOutcome outcome) {
        PlayFabSaves::equipItem(selected_->instanceID, holder, equipSlot, std::move(outcome));
    });
    populateCollection();
}

void protocolManager::sellItem() {
    send([&](functionOutcome outcome) {
        PlayFabSaves::sellItem(selected_->instanceID, rules::protocolSaleValue(selected_->level),
                               std::move(outcome));
    });
    populateCollection();
}

// Name, next level and price come from the same record and price rule that upgrade uses. At level
// 4 it announces LEVEL 5 at the price for level 4.
void protocolManager::displayUpgradeInfo() {
    if (!selected_) return;
    const int32_t level = selected_->level;
    if (upgradeNameText) upgradeNameText->setText("Upgrade " + selected_->itemName + " to");
    if (upgradeLevelText) upgradeLevelText->setText("LEVEL " + std::to_string(level + 1));
    if (upgradePriceText)
        upgradePriceText->setText("Upgrade item for " +
                                  std::to_string(rules::protocolUpgradePrice(level)) + " scraps");
}

void protocolManager::upgrade() {
    if (!selected_) return;
    const int32_t level = selected_->level;
    const int32_t price = rules::protocolUpgradePrice(level);
    // Scrap equal to the price is enough. With less, the store toggle is switched on and no
    // request is sent.
    if (PlayFabSaves::scrap < price) {
        if (storeToggle) storeToggle->setIsOn(true);
    } else {
        send([&](functionOutcome outcome) {
            PlayFabSaves::upgradeItem(selected_->instanceID, level + 1, price, std::move(outcome));
        });
    }
    populateCollection();
}

}  // namespace game
