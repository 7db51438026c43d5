#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/store/database.h"

namespace server {

// One player's currency balances and reserved statistics (the highest difficulty, the paragon
// levels) as the batch of its server-function runs has them. Only server functions change
// them, each in its player's batch, which holds the player's row lock (on SQLite the whole
// database): so the batch reads them once, decides each run's checks in memory against all the
// runs before it, and writes each changed balance once before it commits. On PostgreSQL a batch
// so costs the same round trips however many runs it holds. Used by the batch's thread alone.
//
// Balances stay within 0..2147483647: a debit past zero throws 409 insufficient_funds and a
// credit past the top 409 balance_overflow, changing nothing.
class PlayerState {
    struct Balance {
        std::string code;
        std::int64_t amount = 0;
        bool changed = false;
    };
    struct Statistic {
        std::string name;
        std::int32_t value = 0;
    };

  public:
    PlayerState(Dialect dialect, std::string player_id);

    // Reads the balances and reserved statistics in the batch's transaction, forgetting what an
    // earlier attempt at the batch did; after the player's row lock.
    void load(Transaction& tx);

    void credit(const std::string& code, std::int32_t amount);
    void debit(const std::string& code, std::int32_t amount);

    // The statistic as the batch's transaction sees it, 0 when it was never written.
    std::int32_t statistic(Transaction& tx, const std::string& name) const;
    // Writes the statistic in the batch's transaction.
    void set_statistic(Transaction& tx, const std::string& name, std::int32_t value);

    // What a run found, to go back to when the run is undone (its writes rolled back).
    struct Mark {
        std::vector<Balance> balances;
        std::vector<Statistic> statistics;
    };
    Mark mark() const { return {balances_, statistics_}; }
    void restore(const Mark& mark);

    // Sends the changed balances in the batch's transaction, before it commits.
    void write(Transaction& tx);

  private:
    Balance& balance(const std::string& code);

    Dialect dialect_;
    std::string player_id_;
    // A handful each: searched in order.
    std::vector<Balance> balances_;
    std::vector<Statistic> statistics_;
};

}  // namespace server
