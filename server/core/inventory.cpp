#include "server/core/inventory.h"

#include <map>

namespace server {

Inventory read_inventory(Database& db, const std::string& player_id,
                         const std::vector<std::string>& catalogue) {
    // One statement: on PostgreSQL each statement of a read sees the latest commits, so two
    // could show an item sold and its price not yet credited. Balances come first (kind 0), with
    // the code in the column of the instance id and the amount in that of the level.
    const Rows rows = with_read(db, [&](Transaction& tx) {
        return tx.query(
            "SELECT 0, 0, code, '', amount, '', 0 FROM balances WHERE player_id = $1 "
            "UNION ALL SELECT 1, seq, instance_id, item_name, item_level, item_data, is_equipped "
            "FROM items WHERE player_id = $1 ORDER BY 1, 2",
            {player_id});
    });
    Inventory inventory;
    std::map<std::string, std::int32_t> held;
    for (const auto& row : rows) {
        if (row.integer(0) == 0) {
            held[row.text(2)] = static_cast<std::int32_t>(row.integer(4));
        } else {
            inventory.items.push_back({row.text(2), row.text(3),
                                       static_cast<std::int32_t>(row.integer(4)), row.text(5),
                                       static_cast<std::int32_t>(row.integer(6))});
        }
    }
    for (const auto& code : catalogue) {
        auto found = held.find(code);
        inventory.currencies.emplace_back(code, found == held.end() ? 0 : found->second);
    }
    return inventory;
}

}  // namespace server
