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

void store_balance(Transaction& tx, const std::string& player_id, const std::string& code,
                   std::int64_t amount) {
    tx.execute(
        "INSERT INTO balances (player_id, code, amount) VALUES ($1, $2, $3) "
        "ON CONFLICT (player_id, code) DO UPDATE SET amount = excluded.amount",
        {player_id, code, amount});
}

}  // namespace

void credit(Transaction& tx, const std::string& player_id, const std::string& code,
            std::int32_t amount) {
    const std::int64_t balance = balance_of(tx, player_id, code);
    const std::int64_t after = balance + amount;
    if (after > std::numeric_limits<std::int32_t>::max()) {
        throw ServiceError(409, "balance_overflow",
                           "Crediting " + std::to_string(amount) + " " + code +
                               " would take the balance of " + std::to_string(balance) +
                               " past 2147483647");
    }
    store_balance(tx, player_id, code, after);
}

void debit(Transaction& tx, const std::string& player_id, const std::string& code,
           std::int32_t amount) {
    const std::int64_t balance = balance_of(tx, player_id, code);
    if (amount > balance) {
        throw ServiceError(409, "insufficient_funds",
                           "Insufficient funds: " + std::to_string(amount) + " " + code +
                               " needed, the balance is " + std::to_string(balance));
    }
    store_balance(tx, player_id, code, balance - amount);
}

std::vector<std::pair<std::string, std::int32_t>> balances(Transaction& tx,
                                                           const std::string& player_id) {
    std::vector<std::pair<std::string, std::int32_t>> result;
    for (const auto& row :
         tx.query("SELECT code, amount FROM balances WHERE player_id = $1", {player_id})) {
        result.emplace_back(row.text(0), static_cast<std::int32_t>(row.integer(1)));
    }
    return result;
}

}  // namespace server
