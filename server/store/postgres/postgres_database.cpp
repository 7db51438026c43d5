#include "server/store/postgres/postgres_database.h"
#include "server/store/statement_support.h"

#include <libpq-fe.h>

#include <charconv>
#include <functional>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace server {
namespace {

// Type identifiers from the server's pg_type catalogue.
constexpr Oid bool_oid = 16;
constexpr Oid int8_oid = 20;
constexpr Oid int2_oid = 21;
constexpr Oid int4_oid = 23;

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

}  // namespace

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
                                    "\": " + trim(reason));
        }
    }

    ~Connection() { PQfinish(conn_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // A connection that dropped is re-established before its next use.
    void revive_if_broken() {
        if (PQstatus(conn_) == CONNECTION_OK) return;
        statements_.clear();
        PQreset(conn_);
    }

    // A statement that finds the connection lost (the database restarted, say) runs once more on
    // a new connection when `may_retry`: when no transaction in progress would be lost by that.
    void run(std::string_view sql, bool may_retry) {
        retrying(may_retry, [&] {
            Result result(PQexec(conn_, std::string(sql).c_str()));
            check(result.get(), sql);
        });
    }

    Rows execute(std::string_view sql, std::initializer_list<SqlValue> params, bool keep_rows,
                 std::int64_t* changed, bool may_retry) {
        return retrying(may_retry, [&] { return execute_once(sql, params, keep_rows, changed); });
    }

  private:
    template <typename Fn>
    std::invoke_result_t<Fn&> retrying(bool may_retry, Fn&& fn) {
        try {
            return fn();
        } catch (const DatabaseError&) {
            if (!may_retry || PQstatus(conn_) == CONNECTION_OK) throw;
            statements_.clear();
            PQreset(conn_);
            if (PQstatus(conn_) != CONNECTION_OK) throw;
        }
        return fn();
    }

    Rows execute_once(std::string_view sql, std::initializer_list<SqlValue> params, bool keep_rows,
                      std::int64_t* changed) {
        const std::string& name = prepare(sql);
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        std::size_t i = 0;
        for (const auto& param : params) {
            if (const auto* number = std::get_if<std::int64_t>(&param)) {
                texts[i] = std::to_string(*number);
                values[i] = texts[i].c_str();
            } else if (const auto* text = std::get_if<std::string>(&param)) {
                // libpq reads parameters as C strings: a NUL would silently cut the text.
                if (text->find('\0') != std::string::npos) {
                    throw DatabaseError(DatabaseError::Kind::failure,
                                        "parameter $" + std::to_string(i + 1) + " of \"" +
                                            shorten_statement(sql) +
                                            "\" holds a NUL character, which PostgreSQL cannot "
                                            "store");
                }
                values[i] = text->c_str();
            }
            ++i;
        }
        Result result(PQexecPrepared(conn_, name.c_str(), static_cast<int>(params.size()),
                                     values.data(), nullptr, nullptr, 0));
        check(result.get(), sql);
        if (changed) {
            const char* count = PQcmdTuples(result.get());
            *changed = (count && *count) ? std::stoll(count) : 0;
        }
        Rows rows;
        if (keep_rows) read_rows(result.get(), sql, rows);
        return rows;
    }

    static std::string trim(std::string text) {
        while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        return text;
    }

    const std::string& prepare(std::string_view sql) {
        auto found = statements_.find(sql);
        if (found != statements_.end()) return found->second;
        std::string name = "s" + std::to_string(statements_.size());
        Result result(PQprepare(conn_, name.c_str(), std::string(sql).c_str(), 0, nullptr));
        check(result.get(), sql);
        return statements_.emplace(std::string(sql), std::move(name)).first->second;
    }

    void check(PGresult* result, std::string_view sql) {
        auto status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
        std::string reason = result ? PQresultErrorMessage(result) : "";
        if (reason.empty()) reason = PQerrorMessage(conn_);
        const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
        std::string_view code = state ? state : "";
        auto kind = DatabaseError::Kind::failure;
        if (code == "23505") kind = DatabaseError::Kind::unique_violation;
        if (code == "40001" || code == "40P01") kind = DatabaseError::Kind::busy;
        // Connection lost, server shutting down, out of disk or memory, read-only.
        if (PQstatus(conn_) != CONNECTION_OK || code.substr(0, 2) == "08" ||
            code.substr(0, 3) == "57P" || code.substr(0, 2) == "53" || code == "25006") {
            kind = DatabaseError::Kind::unavailable;
        }
        throw DatabaseError(
            kind, "PostgreSQL refused \"" + shorten_statement(sql) + "\": " + trim(reason));
    }

    static void read_rows(PGresult* result, std::string_view sql, Rows& rows) {
        int count = PQntuples(result);
        int columns = PQnfields(result);
        rows.reserve(static_cast<std::size_t>(count));
        for (int r = 0; r < count; ++r) {
            std::vector<SqlValue> values;
            values.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                if (PQgetisnull(result, r, c)) {
                    values.emplace_back(std::monostate{});
                    continue;
                }
                const char* text = PQgetvalue(result, r, c);
                auto length = static_cast<std::size_t>(PQgetlength(result, r, c));
                Oid type = PQftype(result, c);
                if (type == int8_oid || type == int4_oid || type == int2_oid) {
                    std::int64_t number = 0;
                    auto [end, error] = std::from_chars(text, text + length, number);
                    if (error != std::errc{} || end != text + length) {
                        throw DatabaseError(DatabaseError::Kind::failure,
                                            "PostgreSQL answered \"" + std::string(text, length) +
                                                "\" for an integer column of \"" +
                                                shorten_statement(sql) + "\"");
                    }
                    values.emplace_back(number);
                } else if (type == bool_oid) {
                    values.emplace_back(std::int64_t{text[0] == 't' ? 1 : 0});
                } else {
                    values.emplace_back(std::string(text, length));
                }
            }
            rows.emplace_back(std::move(values));
        }
    }

    PGconn* conn_;
    std::unordered_map<std::string, std::string, StatementTextHash, std::equal_to<>> statements_;
};

class PostgresTransaction final : public Transaction {
  public:
    PostgresTransaction(PostgresDatabase& owner, PostgresDatabase::Connection& connection,
                        bool explicit_transaction)
        : owner_(owner), connection_(connection), open_(explicit_transaction) {
        if (open_) timed_statement(owner_, [&] { connection_.run("BEGIN", true); });
    }

    ~PostgresTransaction() override {
        if (open_) {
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

    // One statement that is a transaction of its own; never repeated, as it may have committed.
    Rows write_alone(std::string_view sql, std::initializer_list<SqlValue> params) {
        return timed_statement(
            owner_, [&] { return connection_.execute(sql, params, true, nullptr, false); });
    }

    // Makes the work so far permanent; a transaction destroyed without it is rolled back.
    void commit() {
        timed_statement(owner_, [&] { connection_.run("COMMIT", false); });
        open_ = false;
    }

  private:
    PostgresDatabase& owner_;
    PostgresDatabase::Connection& connection_;
    bool open_;
};

PostgresDatabase::PostgresDatabase(const std::string& url, const DatabaseOptions& options) {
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
    // A deadlock between two transactions aborts one of them; its work is run again.
    constexpr int attempts = 3;
    for (int attempt = 1;; ++attempt) {
        try {
            Connection& connection = acquire();
            std::unique_ptr<PostgresTransaction> tx;
            try {
                tx = std::make_unique<PostgresTransaction>(*this, connection, true);
            } catch (...) {
                release(connection);
                throw;
            }
            work(*tx);
            tx->commit();
            return;
        } catch (const DatabaseError& error) {
            if (error.kind() != DatabaseError::Kind::busy || attempt == attempts) throw;
        }
    }
}

Rows PostgresDatabase::write_statement(std::string_view sql,
                                       std::initializer_list<SqlValue> params) {
    Connection& connection = acquire();
    PostgresTransaction statement(*this, connection, false);
    return statement.write_alone(sql, params);
}

}  // namespace server
