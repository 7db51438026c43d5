#include "server/core/inventory.h"

#include <algorithm>
#include <map>

namespace server {

// One statement: on PostgreSQL each statement of a read sees the latest commits, so two could
// show an item sold and its price not yet credited. Balances are kind 0, with the code in the
// column of the instance id and the amount in that of the level. Items are put in grant order
// by inventory_from: an ORDER BY over the union made SQLite sort both halves in a temporary
// b-tree on every read.
const std::string_view inventory_statement =
    "SELECT 0, 0, code, '', amount, '', 0 FROM balances WHERE player_id = $1 "
    "UNION ALL SELECT 1, seq, instance_id, item_name, item_level, item_data, is_equipped "
    "FROM items WHERE player_id = $1";

Inventory read_inventory(Database& db, const std::string& player_id,
                         const std::vector<std::string>& catalogue) {
    return inventory_from(db.read_statement(inventory_statement, {player_id}), catalogue);
}

Inventory inventory_from(const Rows& rows, const std::vector<std::string>& catalogue) {
    std::vector<const Row*> item_rows;
    std::map<std::string, std::int32_t> held;
    for (const auto& row : rows) {
        if (row.integer(0) == 0) {
            held[row.text(2)] = static_cast<std::int32_t>(row.integer(4));
        } else {
            item_rows.push_back(&row);
        }
    }
    std::sort(item_rows.begin(), item_rows.end(),
              [](const Row* a, const Row* b) { return a->integer(1) < b->integer(1); });
    Inventory inventory;
    inventory.items.reserve(item_rows.size());
    for (const Row* row : item_rows) {
        inventory.items.push_back({row->text(2), row->text(3),
                                   static_cast<std::int32_t>(row->integer(4)), row->text(5),
                                   static_cast<std::int32_t>(row->integer(6))});
    }
    for (const auto& code : catalogue) {
        auto found = held.find(code);
        inventory.currencies.emplace_back(code, found == held.end() ? 0 : found->second);
    }
    return inventory;
}

}  // namespace server
