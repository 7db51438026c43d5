#include "server/core/server_functions.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "server/core/clock.h"
#include "server/core/function_params.h"
#include "server/core/random_ids.h"
#include "server/core/server_function_table.h"
#include "server/core/service_error.h"

namespace server {
namespace {

void check_idempotency_key(const std::string& key) {
    const bool printable = std::all_of(key.begin(), key.end(), [](char c) {
        return static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x7f;
    });
    if (key.empty() || key.size() > 128 || !printable) {
        throw invalid_field("Idempotency-Key",
                            "must be 1 to 128 printable characters without spaces");
    }
}

// Runs of one player in one transaction at most. A batch with a refusal runs each in a
// savepoint, a subtransaction of PostgreSQL, which keeps 64 of them in memory before it spills.
constexpr std::size_t max_batch = 64;

// Whether the failure is a unique violation: another request with the same idempotency key
// committed first.
bool lost_key_race(std::exception_ptr failure) {
    try {
        std::rethrow_exception(std::move(failure));
    } catch (const DatabaseError& error) {
        return error.kind() == DatabaseError::Kind::unique_violation;
    } catch (...) {
        return false;
    }
}

// Identifies what a key was first used for; keys of objects are sorted by the dump.
std::string fingerprint(const std::string& name, const nlohmann::json& params) {
    return token_digest(name + '\n' + params.dump());
}

}  // namespace

ServerFunctions::ServerFunctions(Database& db, std::vector<std::string> currencies,
                                 std::chrono::seconds idempotency_retention, PlayerLimits limits,
                                 EarningLimits earning)
    : db_(db),
      currencies_(std::move(currencies)),
      idempotency_retention_(idempotency_retention),
      limits_(limits),
      earning_(earning),
      event_log_(db.dialect(), limits.event_log_rows),
      batches_(db,
               {[this](Transaction& tx, const std::string& player_id) {
                    // Runs of one player take turns, in this process and in others: what a body
                    // reads stays as read until its batch commits. A write transaction on SQLite
                    // holds the whole database already.
                    if (db_.dialect() == Dialect::postgresql) {
                        tx.send("SELECT id FROM players WHERE id = $1 FOR UPDATE", {player_id});
                    }
                    player_state(player_id).load(tx);
                    event_log_.begin(player_id);
                },
                [this](Transaction& tx, const std::string& player_id) {
                    player_state(player_id).write(tx);
                    event_log_.write(tx, player_id);
                },
                [this](const std::string& player_id) {
                    event_log_.end(player_id);
                    std::lock_guard lock(states_mutex_);
                    states_.erase(player_id);
                }},
               max_batch) {
    if (currencies_.empty()) throw std::invalid_argument("the currency catalogue is empty");
    for (const auto& code : currencies_) {
        if (code.size() != 2 || !std::isupper(static_cast<unsigned char>(code[0])) ||
            !std::isupper(static_cast<unsigned char>(code[1]))) {
            throw std::invalid_argument("currency code \"" + code +
                                        "\" must be two upper-case letters");
        }
    }
}

// One run, kept until its answer is given.
struct ServerFunctions::Run {
    Run(const ServerFunction* function, FunctionParams checked, Call call, FunctionDone done)
        : function(function),
          checked(std::move(checked)),
          call(std::move(call)),
          done(std::move(done)) {}

    const ServerFunction* function;
    FunctionParams checked;
    Call call;
    FunctionDone done;
    PlayerChange change;
    FunctionAnswer answer;
    std::optional<ServiceError> refusal;
    // The state of the batch the run is in, and what the run found there.
    PlayerState* state = nullptr;
    std::optional<PlayerState::Mark> found;
    // Whether the run was sent again after another request with its key committed first.
    bool repeated = false;
};

void ServerFunctions::start(const std::string& player_id, const std::string& name,
                            const nlohmann::json& params,
                            const std::optional<std::string>& idempotency_key, FunctionDone done) {
    const ServerFunction* function = find_server_function(name);
    if (!function) {
        throw ServiceError(400, "unknown_function", "No server function is named \"" + name + "\"",
                           {{"name", {"is not a server function"}}});
    }
    if (!params.is_object()) throw invalid_field("params", "must be a JSON object");
    FunctionParams checked(params, function->keys, currencies_, limits_.max_text_param_bytes);
    if (idempotency_key) check_idempotency_key(*idempotency_key);
    std::string print = idempotency_key ? fingerprint(name, params) : std::string();
    auto run = std::make_shared<Run>(
        function, std::move(checked),
        Call{player_id, name, params, idempotency_key, std::move(print)}, std::move(done));
    run->change = change_of(*run);
    submit(run);
}

void ServerFunctions::submit(const std::shared_ptr<Run>& run) {
    auto ended = [this, run](std::exception_ptr failure) {
        if (failure && run->call.idempotency_key && !run->repeated && lost_key_race(failure)) {
            // Another request with the same key committed first: the run again replays its
            // answer.
            run->repeated = true;
            return submit(run);
        }
        run->done(failure ? FunctionAnswer{} : std::move(run->answer), failure);
    };
    if (db_.queues_writes()) {
        return batches_.queue(run->call.player_id, run->change, std::move(ended));
    }
    std::exception_ptr failure;
    try {
        batches_.run(run->call.player_id, run->change);
    } catch (...) {
        failure = std::current_exception();
    }
    ended(failure);
}

PlayerChange ServerFunctions::change_of(Run& run) {
    PlayerChange change;
    change.apply = [this, &run](Transaction& tx) {
        const Call& call = run.call;
        run.refusal.reset();
        run.state = &player_state(call.player_id);
        run.found = run.state->mark();
        if (auto earlier = replay(tx, call)) {
            run.answer = *earlier;
            return;
        }
        try {
            nlohmann::json result = run.function->body(
                FunctionContext{tx, call.player_id, run.checked, limits_, earning_, *run.state});
            run.answer = FunctionAnswer{200, nlohmann::json{{"result", result}}.dump()};
        } catch (const ServiceError& error) {
            run.refusal = error;
            throw;
        }
        remember_answer(tx, call, run.answer);
        // Last, as nothing after it undoes it.
        event_log_.add(call.player_id, call.name, call.params.dump(), "ok");
    };
    // A refused run changes nothing but its event-log row and idempotency record.
    change.undone = [this, &run](Transaction& tx, std::exception_ptr failure) {
        const Call& call = run.call;
        run.state->restore(*run.found);
        if (!run.refusal) std::rethrow_exception(failure);
        // The undoing brought back an expired idempotency record that the run had deleted.
        if (auto earlier = replay(tx, call)) {
            run.answer = *earlier;
            return;
        }
        run.answer = FunctionAnswer{run.refusal->status(), error_body(*run.refusal)};
        remember_answer(tx, call, run.answer);
        event_log_.add(call.player_id, call.name, call.params.dump(),
                       run.refusal->code() + ": " + run.refusal->what());
    };
    return change;
}

PlayerState& ServerFunctions::player_state(const std::string& player_id) {
    std::lock_guard lock(states_mutex_);
    return states_.try_emplace(player_id, db_.dialect(), player_id).first->second;
}

std::optional<FunctionAnswer> ServerFunctions::replay(Transaction& tx, const Call& call) const {
    if (!call.idempotency_key) return std::nullopt;
    auto earlier = tx.query(
        "SELECT fingerprint, status, body, created_at FROM idempotency_keys "
        "WHERE player_id = $1 AND idem_key = $2",
        {call.player_id, *call.idempotency_key});
    if (earlier.empty()) return std::nullopt;
    const std::int64_t retention_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(idempotency_retention_).count();
    if (earlier[0].integer(3) <= unix_millis() - retention_ms) {
        tx.execute("DELETE FROM idempotency_keys WHERE player_id = $1 AND idem_key = $2",
                   {call.player_id, *call.idempotency_key});
        return std::nullopt;
    }
    if (earlier[0].text(0) != call.fingerprint) {
        throw ServiceError(409, "idempotency_key_reused",
                           "This Idempotency-Key was used for another request",
                           {{"Idempotency-Key", {"was used for another request"}}});
    }
    return FunctionAnswer{static_cast<int>(earlier[0].integer(1)), earlier[0].text(2)};
}

void ServerFunctions::remember_answer(Transaction& tx, const Call& call,
                                      const FunctionAnswer& answer) const {
    const std::int64_t now = unix_millis();
    if (call.idempotency_key) {
        tx.execute(
            "INSERT INTO idempotency_keys (player_id, idem_key, fingerprint, status, body, "
            "created_at) VALUES ($1, $2, $3, $4, $5, $6)",
            {call.player_id, *call.idempotency_key, call.fingerprint, std::int64_t{answer.status},
             answer.body, now});
    }
}

std::int64_t ServerFunctions::purge_idempotency_keys() {
    const std::int64_t cutoff =
        unix_millis() -
        std::chrono::duration_cast<std::chrono::milliseconds>(idempotency_retention_).count();
    return with_write(db_, [&](Transaction& tx) {
        return tx.execute("DELETE FROM idempotency_keys WHERE created_at <= $1", {cutoff});
    });
}

}  // namespace server
