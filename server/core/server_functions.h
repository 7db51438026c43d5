#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/core/earning_limits.h"
#include "server/core/event_log.h"
#include "server/core/player_batches.h"
#include "server/core/player_limits.h"
#include "server/core/player_state.h"
#include "server/store/database.h"

namespace server {

struct ServerFunction;
class FunctionParams;

// The whole answer of one run: HTTP status and JSON body ({"result":...} or {"error":...}).
struct FunctionAnswer {
    int status = 200;
    std::string body;
};

// Told of a run's answer, or of why it has none (as a failure the request handler would throw).
using FunctionDone = std::function<void(FunctionAnswer answer, std::exception_ptr failure)>;

// Runs the named server functions. A run's effect, its event-log row and its idempotency record
// commit together or not at all, and the run is answered only once they have. Runs of one player
// that arrive while another of its runs is in its transaction are batched (see PlayerBatches):
// they run one after another, in arrival order, in one transaction that holds the player's row
// lock, so each run's checks are decided against every run accepted before it. The batch reads
// the player's balances and reserved statistics once and keeps them (PlayerState); every other
// change is one statement that checks and changes its row at once (an item is changed only by
// its owner), so concurrent runs never lose an update. A refused run changes nothing but its
// event-log row and idempotency record. On a store that queues writes (SQLite) a run goes to the
// store's writer without a thread waiting for it.
class ServerFunctions {
  public:
    ServerFunctions(Database& db, std::vector<std::string> currencies,
                    std::chrono::seconds idempotency_retention, PlayerLimits limits,
                    EarningLimits earning);

    // Throws a ServiceError, before anything runs, for requests that cannot run at all (unknown
    // function, bad parameters, bad idempotency key); refusals of a run (insufficient funds,
    // another player's item) come back as the answer, so that a retry with the same key repeats
    // them. `done` is called once the run has committed or failed: on the store's writer thread
    // when it queues writes (it must then be quick and must not throw), else before returning.
    void start(const std::string& player_id, const std::string& name, const nlohmann::json& params,
               const std::optional<std::string>& idempotency_key, FunctionDone done);

    // Forgets idempotency keys older than the retention; answers how many.
    std::int64_t purge_idempotency_keys();

    const std::vector<std::string>& currencies() const { return currencies_; }

    // Runs of the player that arrived while one of its batches is in progress, not yet ended.
    std::size_t waiting(const std::string& player_id) { return batches_.waiting(player_id); }

  private:
    struct Call {
        std::string player_id;
        std::string name;
        nlohmann::json params;
        std::optional<std::string> idempotency_key;
        std::string fingerprint;
    };
    struct Run;
    // The change that a run makes; it refers to the run.
    PlayerChange change_of(Run& run);
    void submit(const std::shared_ptr<Run>& run);
    // The stored answer when the idempotency key was used before.
    std::optional<FunctionAnswer> replay(Transaction& tx, const Call& call) const;
    // The idempotency record of a run, when the call has a key.
    void remember_answer(Transaction& tx, const Call& call, const FunctionAnswer& answer) const;
    // The state of the player's batch in progress.
    PlayerState& player_state(const std::string& player_id);

    Database& db_;
    std::vector<std::string> currencies_;
    std::chrono::seconds idempotency_retention_;
    PlayerLimits limits_;
    EarningLimits earning_;
    EventLog event_log_;
    std::mutex states_mutex_;
    // Per player with a batch in progress.
    std::unordered_map<std::string, PlayerState> states_;
    PlayerBatches batches_;
};

}  // namespace server
