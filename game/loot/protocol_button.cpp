/*
 * Looks up the button's itemID in the inventory at the moment of the press and passes the position
 * to the manager's displayInfo, which ignores the -1 of an identifier that is not found.
 */
#include "game/loot/protocol_button.h"

#include "game/loot/protocol_manager.h"
#include "game/online/play_fab_inventory.h"

namespace game {

void protocolButton::selectCollectionsItem() {
    if (pManager) pManager->displayInfo(findItem(itemID), true);
}

void protocolButton::selectEquippedItems() {
    if (!itemID.empty() && pManager) pManager->displayInfo(findItem(itemID), false);
}

int32_t protocolButton::findItem(std::string_view identifier) {
    const auto& items = PlayFabInventory::item;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]->SlotIdentifier == identifier) return static_cast<int32_t>(i);
    }
    return -1;
}

}  // namespace game
