#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "server/core/items.h"
#include "server/store/database.h"

namespace server {

struct Inventory {
    std::vector<ItemInstance> items;  // oldest grant first
    // Every currency of the catalogue in catalogue order, 0 when never credited.
    std::vector<std::pair<std::string, std::int32_t>> currencies;
};

// Items and balances from one snapshot.
Inventory read_inventory(Database& db, const std::string& player_id,
                         const std::vector<std::string>& catalogue);

}  // namespace server
