#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "server/store/database.h"

namespace server {

// The whole answer of one run: HTTP status and JSON body ({"result":...} or {"error":...}).
struct FunctionAnswer {
    int status = 200;
    std::string body;
};

// Runs the named server functions. Each run is one transaction holding the caller's row lock:
// its effect, its event-log row and its idempotency record commit together or not at all. A
// refused run changes nothing; its event-log row and idempotency record are then written in a
// transaction of their own.
class ServerFunctions {
  public:
    ServerFunctions(Database& db, std::vector<std::string> currencies,
                    std::chrono::seconds idempotency_retention);

    // Throws a ServiceError for requests that cannot run at all (unknown function, bad
    // parameters, bad idempotency key); refusals of a run (insufficient funds, another
    // player's item) come back as the answer, so that a retry with the same key repeats them.
    FunctionAnswer run(const std::string& player_id, const std::string& name,
                       const nlohmann::json& params, bool log_event,
                       const std::optional<std::string>& idempotency_key);

    // Forgets idempotency keys older than the retention; answers how many.
    std::int64_t purge_idempotency_keys();

    const std::vector<std::string>& currencies() const { return currencies_; }

  private:
    struct Call {
        const std::string& player_id;
        const std::string& name;
        const nlohmann::json& params;
        bool log_event;
        const std::optional<std::string>& idempotency_key;
        const std::string& fingerprint;
    };
    // Locks the caller's row; answers the stored answer when the idempotency key was used.
    std::optional<FunctionAnswer> lock_and_replay(Transaction& tx, const Call& call) const;
    // Writes the event-log row and the idempotency record of a run.
    void record(Transaction& tx, const Call& call, const FunctionAnswer& answer,
                const std::string& outcome) const;

    Database& db_;
    std::vector<std::string> currencies_;
    std::chrono::seconds idempotency_retention_;
};

}  // namespace server
