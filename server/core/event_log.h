#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "server/store/database.h"

namespace server {

// The event-log rows of the server-function runs of one batch per player, kept until the batch
// ends and then written in one statement, however many runs it holds. Each player's batch is
// run by one thread at a time (see PlayerBatches), which alone touches that player's rows here.
class EventLog {
  public:
    EventLog(Dialect dialect, std::size_t rows_kept);

    // A batch (or a new attempt at it) begins: rows of an attempt undone are forgotten.
    void begin(const std::string& player_id);
    // The row of one run, in run order.
    void add(const std::string& player_id, const std::string& function_name,
             const std::string& parameters, const std::string& outcome);
    // Writes the batch's rows and deletes the player's rows older than the newest `rows_kept`.
    void write(Transaction& tx, const std::string& player_id);
    // The batch has committed or failed: its rows are no longer needed.
    void end(const std::string& player_id);

  private:
    void write_one_sqlite(Transaction& tx, const std::string& player_id, const nlohmann::json& row);

    Dialect dialect_;
    std::size_t rows_kept_;
    std::mutex mutex_;
    // Per player with a batch in progress: [function, parameters, outcome, time] per run.
    std::unordered_map<std::string, nlohmann::json> pending_;
};

}  // namespace server
