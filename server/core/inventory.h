#pragma once

#include <cstdint>
#include <string>
#include <string_view>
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
// The statement read_inventory reads with ($1: the player), for a caller that sends it itself,
// and its rows as read_inventory answers them.
extern const std::string_view inventory_statement;
Inventory inventory_from(const Rows& rows, const std::vector<std::string>& catalogue);

}  // namespace server
