#include "server/core/inventory.h"

#include <map>

#include "server/core/wallet.h"

namespace server {

Inventory read_inventory(Database& db, const std::string& player_id,
                         const std::vector<std::string>& catalogue) {
    return with_read(db, [&](Transaction& tx) {
        Inventory inventory;
        inventory.items = items_of(tx, player_id);
        std::map<std::string, std::int32_t> held;
        for (auto& [code, amount] : balances(tx, player_id))
            held[code] = amount;
        for (const auto& code : catalogue) {
            auto found = held.find(code);
            inventory.currencies.emplace_back(code, found == held.end() ? 0 : found->second);
        }
        return inventory;
    });
}

}  // namespace server
