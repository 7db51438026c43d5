/*
 * Opens its own connection to the database and writes balances and statistics in one write
 * transaction.
 */
#include "support/seed.h"

#include "server/core/statistics.h"
#include "server/store/database.h"

namespace server::testing {

void seed_profile(const std::string& database_url, const std::string& player_id,
                  const nlohmann::json& balances, const nlohmann::json& statistics) {
    auto db = open_database(database_url, DatabaseOptions{});
    with_write(*db, [&](Transaction& tx) {
        // Amounts are added to a balance that already exists: seeding 50 over a stored 20 leaves
        // 70, so seeding twice counts twice.
        for (const auto& [code, amount] : balances.items())
            tx.execute(
                "INSERT INTO balances (player_id, code, amount) VALUES ($1, $2, $3) "
                "ON CONFLICT (player_id, code) DO UPDATE SET amount = balances.amount + "
                "excluded.amount",
                {player_id, code, amount.get<std::int64_t>()});
        for (const auto& [name, value] : statistics.items())
            set_statistic(tx, player_id, name, value.get<std::int32_t>());
    });
}

}  // namespace server::testing
