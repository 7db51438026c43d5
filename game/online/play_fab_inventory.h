#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/online/inventory_item_stats.h"

namespace game {

// The local list of the player's protocol items, re-read from the backend inventory at every
// profile refresh and merged position by position. Process-wide.
struct PlayFabInventory {
    static std::vector<std::shared_ptr<inventoryItemStats>> item;

    // Sends one inventory read; its answer is merged into `item` on the main loop, its error
    // leaves the list as it was.
    static void getItemsFromPlayFab();

    // Builds the record of one backend item instance from its custom data. A missing
    // "itemLevel" or "isEquipped" reads 0; a missing "itemName" an empty name. Throws
    // std::invalid_argument naming the instance when "itemData" is missing or malformed or a
    // number is not a decimal integer.
    static std::shared_ptr<inventoryItemStats> readItem(
        std::string_view instanceID, const std::map<std::string, std::string>& customData);

    // Merges one answer's records, in the answer's order, into `item`: a new position is
    // appended, another instance replaces the entry, the same instance takes its new level or
    // else its new equip state (one change per answer); entries past the answer are removed.
    static void merge(const std::vector<std::shared_ptr<inventoryItemStats>>& answer);

    static void reset();
};

}  // namespace game
