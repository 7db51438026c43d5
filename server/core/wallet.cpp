/*
 * Adds to and takes from a player's currency balances inside the caller's transaction. Each
 * operation is a single statement on the balance row. A debit tests the balance within that
 * statement, while a credit tests the resulting sum afterwards and relies on the caller to roll
 * back.
 */
#include "server/core/wallet.h"

#include <limits>

#include "server/core/service_error.h"

namespace server {
namespace {

std::int64_t balance_of(Transaction& tx, const std::string& player_id, const std::string& code) {
    auto rows = tx.query("SELECT amount FROM balances WHERE player_id = $1 AND code = $2",
                         {player_id, code});
    return rows.empty() ? 0 : rows[0].integer(0);
}

}  // namespace

void credit(Transaction& tx, const std::string& player_id, const std::string& code,
            std::int32_t amount) {
    auto rows = tx.query(
        "INSERT INTO balances (player_id, code, amount) VALUES ($1, $2, $3) "
        "ON CONFLICT (player_id, code) DO UPDATE SET amount = balances.amount + excluded.amount "
        "RETURNING amount",
        {player_id, code, std::int64_t{amount}});
    // Held in 64 bits so a sum past the limit can be seen: 2147483600 plus 100 gives 2147483700,
    // and the message reports 2147483600 as the balance before.
    const std::int64_t after = rows.at(0).integer(0);
    if (after > std::numeric_limits<std::int32_t>::max()) {
        // Thrown before the transaction commits, so the sum is never kept.
        throw ServiceError(409, "balance_overflow",
                           "Crediting " + std::to_string(amount) + " " + code +
                               " would take the balance of " + std::to_string(after - amount) +
                               " past 2147483647");
    }
}

void debit(Transaction& tx, const std::string& player_id, const std::string& code,
           std::int32_t amount) {
    // Without this, a zero debit in a currency the player has no row for would match nothing and
    // be refused as insufficient funds.
    if (amount == 0) return;
    const auto changed = tx.execute(
        "UPDATE balances SET amount = amount - $3 WHERE player_id = $1 AND code = $2 AND "
        "amount >= $3",
        {player_id, code, std::int64_t{amount}});
    if (changed == 0) {
        throw ServiceError(409, "insufficient_funds",
                           "Insufficient funds: " + std::to_string(amount) + " " + code +
                               " needed, the balance is " +
                               std::to_string(balance_of(tx, player_id, code)));
    }
}

}  // namespace server
