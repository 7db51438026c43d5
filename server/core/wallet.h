#pragma once

#include <cstdint>
#include <string>

#include "server/store/database.h"

namespace server {

// Currency balances inside a caller's write transaction. Balances stay within 0..2147483647: a
// debit past zero throws 409 insufficient_funds and a credit past the top 409 balance_overflow;
// the caller's transaction must then be abandoned, which undoes the change.
void credit(Transaction& tx, const std::string& player_id, const std::string& code,
            std::int32_t amount);
void debit(Transaction& tx, const std::string& player_id, const std::string& code,
           std::int32_t amount);

}  // namespace server
