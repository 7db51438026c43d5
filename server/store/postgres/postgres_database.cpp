#include "server/store/postgres/postgres_database.h"
#include "server/store/statement_support.h"

#include <deque>
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "server/store/postgres/postgres_read_pipeline.h"
#include "server/store/postgres/postgres_results.h"

namespace server {

// One libpq connection with the statements prepared on it, used by one thread at a time.
class PostgresDatabase::Connection {
  public:
    explicit Connection(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            std::string reason = conn_ ? PQerrorMessage(conn_) : "out of memory";
            PQfinish(conn_);
            conn_ = nullptr;
            throw DatabaseError(DatabaseError::Kind::unavailable,
                                "cannot connect to PostgreSQL at \"" + redact_database_url(url) +
                                    "\": " + trimmed_message(reason));
        }
    }

    ~Connection() { PQfinish(conn_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // A connection that dropped is re-established before its next use.
    void revive_if_broken() {
        if (PQstatus(conn_) == CONNECTION_OK) return;
        reset();
    }

    bool lost() const { return PQstatus(conn_) != CONNECTION_OK; }

    // Sends a statement whose answer is not needed without waiting for it: the statements sent
    // so go out together with the next one that waits (libpq's pipeline mode), and the first
    // failure among them is thrown by that one. Used inside a transaction only, which any
    // failure aborts, so that nothing after a failed statement takes effect.
    void send(std::string_view sql, std::initializer_list<SqlValue> params) {
        enter_pipeline();
        const std::string& name = prepare_in_pipeline(sql);
        PostgresParameters values(sql, params);
        if (!PQsendQueryPrepared(conn_, name.c_str(), values.count(), values.values(), nullptr,
                                 nullptr, 0)) {
            throw sending_failed(sql);
        }
        awaited_.push_back({std::string(sql), false});
    }

    // A parameterless command (BEGIN, COMMIT), sent like `send`.
    void send_command(std::string_view sql) {
        enter_pipeline();
        if (!PQsendQueryParams(conn_, std::string(sql).c_str(), 0, nullptr, nullptr, nullptr,
                               nullptr, 0)) {
            throw sending_failed(sql);
        }
        awaited_.push_back({std::string(sql), false});
    }

    // Waits for the answers of everything sent; throws the first failure among them.
    void wait_for_sent() {
        if (piped_) collect();
    }

    // A statement that finds the connection lost (the database restarted, say) runs once more on
    // a new connection when `may_retry`: when no transaction in progress would be lost by that.
    void run(std::string_view sql, bool may_retry) {
        wait_for_sent();
        retrying(may_retry, [&] {
            PostgresResult result(PQexec(conn_, std::string(sql).c_str()));
            check(result.get(), sql);
        });
    }

    Rows execute(std::string_view sql, std::initializer_list<SqlValue> params, bool keep_rows,
                 std::int64_t* changed, bool may_retry) {
        if (piped_) {
            // Sent behind what waits in the pipeline: one round trip for all of it.
            send(sql, params);
            return answer(collect(), sql, keep_rows, changed);
        }
        return retrying(may_retry, [&] { return execute_once(sql, params, keep_rows, changed); });
    }

  private:
    // A statement sent in the pipeline whose answer is yet to be read.
    struct Awaited {
        std::string sql;
        bool preparation;  // PQsendPrepare's: the statement is known only once it succeeded
    };

    void reset() {
        statements_.clear();
        awaited_.clear();
        piped_ = false;
        PQreset(conn_);
    }

    void enter_pipeline() {
        if (piped_) return;
        if (!PQenterPipelineMode(conn_)) throw sending_failed("the pipeline");
        piped_ = true;
    }

    const std::string& prepare_in_pipeline(std::string_view sql) {
        auto found = statements_.find(sql);
        if (found != statements_.end()) return found->second;
        std::string name = "s" + std::to_string(next_statement_++);
        if (!PQsendPrepare(conn_, name.c_str(), std::string(sql).c_str(), 0, nullptr)) {
            throw sending_failed(sql);
        }
        awaited_.push_back({std::string(sql), true});
        return statements_.emplace(std::string(sql), std::move(name)).first->second;
    }

    DatabaseError sending_failed(std::string_view sql) {
        return DatabaseError(DatabaseError::Kind::unavailable,
                             "cannot send \"" + shorten_statement(sql) +
                                 "\" to PostgreSQL: " + trimmed_message(PQerrorMessage(conn_)));
    }

    // Ends the pipeline: reads the answer of every statement sent, then leaves pipeline mode.
    // Answers the last statement's result, or throws the first failure once all is read (the
    // server skipped every statement after it).
    PostgresResult collect() {
        if (!PQpipelineSync(conn_)) {
            abandon_pipeline();
            throw sending_failed("the pipeline");
        }
        std::optional<DatabaseError> failure;
        PostgresResult last;
        for (;;) {
            PostgresResult result(PQgetResult(conn_));
            if (!result) {
                if (!lost()) continue;  // the end of one statement's answer
                abandon_pipeline();
                throw failure ? *failure
                              : DatabaseError(DatabaseError::Kind::unavailable,
                                              "the connection to PostgreSQL was lost: " +
                                                  trimmed_message(PQerrorMessage(conn_)));
            }
            const auto status = PQresultStatus(result.get());
            if (status == PGRES_PIPELINE_SYNC) break;
            if (awaited_.empty()) continue;
            const Awaited sent = std::move(awaited_.front());
            awaited_.pop_front();
            bool failed = status == PGRES_PIPELINE_ABORTED;
            if (!failed && !failure) {
                try {
                    check(result.get(), sent.sql);
                } catch (const DatabaseError& error) {
                    failure = error;
                    failed = true;
                }
            }
            if (failed && sent.preparation) statements_.erase(sent.sql);
            last = std::move(result);
        }
        PQexitPipelineMode(conn_);
        piped_ = false;
        awaited_.clear();
        if (failure) throw *failure;
        return last;
    }

    // A lost connection answers nothing more; it is renewed before its next use.
    void abandon_pipeline() {
        awaited_.clear();
        piped_ = false;
    }

    Rows answer(const PostgresResult& result, std::string_view sql, bool keep_rows,
                std::int64_t* changed) {
        if (changed) {
            const char* count = PQcmdTuples(result.get());
            *changed = (count && *count) ? std::stoll(count) : 0;
        }
        Rows rows;
        if (keep_rows) read_postgres_rows(result.get(), sql, rows);
        return rows;
    }

    template <typename Fn>
    std::invoke_result_t<Fn&> retrying(bool may_retry, Fn&& fn) {
        try {
            return fn();
        } catch (const DatabaseError&) {
            if (!may_retry || PQstatus(conn_) == CONNECTION_OK) throw;
            reset();
            if (PQstatus(conn_) != CONNECTION_OK) throw;
        }
        return fn();
    }

    Rows execute_once(std::string_view sql, std::initializer_list<SqlValue> params, bool keep_rows,
                      std::int64_t* changed) {
        const std::string& name = prepare(sql);
        PostgresParameters values(sql, params);
        PostgresResult result(PQexecPrepared(conn_, name.c_str(), values.count(), values.values(),
                                             nullptr, nullptr, 0));
        check(result.get(), sql);
        return answer(result, sql, keep_rows, changed);
    }

    const std::string& prepare(std::string_view sql) {
        auto found = statements_.find(sql);
        if (found != statements_.end()) return found->second;
        std::string name = "s" + std::to_string(next_statement_++);
        PostgresResult result(PQprepare(conn_, name.c_str(), std::string(sql).c_str(), 0, nullptr));
        check(result.get(), sql);
        return statements_.emplace(std::string(sql), std::move(name)).first->second;
    }

    void check(PGresult* result, std::string_view sql) {
        check_postgres_result(conn_, result, sql);
    }

    PGconn* conn_;
    std::unordered_map<std::string, std::string, StatementTextHash, std::equal_to<>> statements_;
    // Names the next prepared statement.
    std::uint64_t next_statement_ = 0;
    // In pipeline mode, with the statements sent whose answers are not read yet.
    bool piped_ = false;
    std::deque<Awaited> awaited_;
};

class PostgresTransaction final : public Transaction {
  public:
    PostgresTransaction(PostgresDatabase& owner, PostgresDatabase::Connection& connection,
                        bool explicit_transaction)
        : owner_(owner), connection_(connection), open_(explicit_transaction) {
        // Goes out with the transaction's first statement that waits for its answer.
        if (open_) timed_statement(owner_, [&] { connection_.send_command("BEGIN"); });
    }

    ~PostgresTransaction() override {
        if (open_) {
            try {
                connection_.wait_for_sent();
            } catch (const DatabaseError&) {
                // The transaction is aborted and rolled back below.
            }
            try {
                connection_.run("ROLLBACK", false);
            } catch (const DatabaseError&) {
                // A broken connection has lost the transaction already; it is revived on reuse.
            }
        }
        owner_.release(connection_);
    }

    Rows query(std::string_view sql, std::initializer_list<SqlValue> params) override {
        // Without a transaction of its own each statement stands alone and may be retried.
        return timed_statement(
            owner_, [&] { return connection_.execute(sql, params, true, nullptr, !open_); });
    }

    std::int64_t execute(std::string_view sql, std::initializer_list<SqlValue> params) override {
        std::int64_t changed = 0;
        timed_statement(owner_, [&] { connection_.execute(sql, params, false, &changed, !open_); });
        return changed;
    }

    void execute_script(std::string_view script) override {
        timed_statement(owner_, [&] { connection_.run(script, false); });
    }

    void send(std::string_view sql, std::initializer_list<SqlValue> params) override {
        if (!open_) {
            execute(sql, params);
            return;
        }
        timed_statement(owner_, [&] { connection_.send(sql, params); });
    }

    // One statement that is a transaction of its own; never repeated, as it may have committed.
    Rows write_alone(std::string_view sql, std::initializer_list<SqlValue> params) {
        return timed_statement(
            owner_, [&] { return connection_.execute(sql, params, true, nullptr, false); });
    }

    // Makes the work so far permanent; a transaction destroyed without it is rolled back.
    // Whatever waits in the pipeline goes out with the COMMIT, in one round trip.
    void commit() {
        timed_statement(owner_, [&] {
            connection_.send_command("COMMIT");
            connection_.wait_for_sent();
        });
        open_ = false;
    }

  private:
    PostgresDatabase& owner_;
    PostgresDatabase::Connection& connection_;
    bool open_;
};

PostgresDatabase::PostgresDatabase(const std::string& url, const DatabaseOptions& options)
    : url_(url) {
    if (options.pool_size < 1) {
        throw std::invalid_argument("database pool size must be at least 1, got " +
                                    std::to_string(options.pool_size));
    }
    for (int i = 0; i < options.pool_size; ++i) {
        connections_.push_back(std::make_unique<Connection>(url));
        idle_.push_back(connections_.back().get());
    }
}

PostgresDatabase::~PostgresDatabase() = default;

PostgresDatabase::Connection& PostgresDatabase::acquire() {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [&] { return !idle_.empty(); });
    Connection* connection = idle_.back();
    idle_.pop_back();
    lock.unlock();
    connection->revive_if_broken();
    return *connection;
}

void PostgresDatabase::release(Connection& connection) {
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(&connection);
    }
    returned_.notify_one();
}

std::unique_ptr<Transaction> PostgresDatabase::read() {
    Connection& connection = acquire();
    return std::make_unique<PostgresTransaction>(*this, connection, false);
}

void PostgresDatabase::run_write(const std::function<void(Transaction&)>& work) {
    // A deadlock between two transactions aborts one of them; its work is run again. So is work
    // that found its connection lost before its COMMIT was sent (a restart of the database that
    // the pool has not seen yet): nothing of it was kept.
    constexpr int attempts = 3;
    for (int attempt = 1;; ++attempt) {
        bool lost_before_commit = false;
        try {
            Connection& connection = acquire();
            std::unique_ptr<PostgresTransaction> tx;
            try {
                tx = std::make_unique<PostgresTransaction>(*this, connection, true);
            } catch (...) {
                release(connection);
                throw;
            }
            try {
                work(*tx);
            } catch (const DatabaseError&) {
                lost_before_commit = connection.lost();
                throw;
            }
            tx->commit();
            return;
        } catch (const DatabaseError& error) {
            const bool again = error.kind() == DatabaseError::Kind::busy ||
                               (error.kind() == DatabaseError::Kind::unavailable &&
                                lost_before_commit && attempt == 1);
            if (!again || attempt == attempts) throw;
        }
    }
}

Rows PostgresDatabase::write_statement(std::string_view sql,
                                       std::initializer_list<SqlValue> params) {
    Connection& connection = acquire();
    PostgresTransaction statement(*this, connection, false);
    return statement.write_alone(sql, params);
}

std::unique_ptr<ReadPipeline> PostgresDatabase::open_read_pipeline(boost::asio::io_context& loop) {
    return std::make_unique<PostgresReadPipeline>(*this, url_, loop);
}

}  // namespace server
