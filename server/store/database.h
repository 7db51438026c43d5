#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace boost::asio {
class io_context;
}

namespace server {

class ReadPipeline;

// One SQL parameter or column value. Both stores map their integer types to int64 and every
// other type the schema uses to text.
using SqlValue = std::variant<std::monostate, std::int64_t, std::string>;

// Raised for every failure of the database itself (connection lost, constraint violated,
// statement refused); the message names the statement and the database's own reason.
class DatabaseError : public std::runtime_error {
  public:
    // unavailable: the database cannot be reached or cannot store anything now (connection
    // lost, disk full, read-only); busy: locked by others past the wait allowed.
    enum class Kind { failure, unique_violation, busy, unavailable };
    DatabaseError(Kind kind, const std::string& message)
        : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

  private:
    Kind kind_;
};

class Row {
  public:
    explicit Row(std::vector<SqlValue> values) : values_(std::move(values)) {}
    bool is_null(std::size_t column) const;
    std::int64_t integer(std::size_t column) const;
    const std::string& text(std::size_t column) const;
    // The text, or nothing for NULL.
    std::optional<std::string> optional_text(std::size_t column) const;

  private:
    const SqlValue& at(std::size_t column) const;
    std::vector<SqlValue> values_;
};

using Rows = std::vector<Row>;

// A unit of work on one connection, ended by the database that handed it out.
//
// Statements use $1, $2, ... for parameters and are prepared once per connection. A statement
// ending in "FOR UPDATE" locks the rows it reads until the transaction ends; on SQLite a write
// transaction already holds the whole database, so the clause is dropped there.
class Transaction {
  public:
    virtual ~Transaction() = default;
    virtual Rows query(std::string_view sql, std::initializer_list<SqlValue> params = {}) = 0;
    // Runs a statement that returns no rows and answers how many rows it changed.
    virtual std::int64_t execute(std::string_view sql,
                                 std::initializer_list<SqlValue> params = {}) = 0;
    // Runs several parameterless statements in one go (schema scripts only).
    virtual void execute_script(std::string_view script) = 0;
    // Runs a statement whose answer is not needed. PostgreSQL sends it without waiting and
    // reads its answer with the next statement that waits (query, execute, the commit): one
    // round trip for both. Its failure then comes from that statement and aborts the
    // transaction all the same, so only statements whose failure fails the whole transaction
    // (not one a caller would catch) are sent this way.
    virtual void send(std::string_view sql, std::initializer_list<SqlValue> params = {}) {
        execute(sql, params);
    }
};

// How busy the database has been, for the operations metrics.
struct DatabaseStatistics {
    std::uint64_t statements = 0;
    std::uint64_t nanoseconds = 0;
};

enum class Dialect { sqlite, postgresql };

// Told once a queued write transaction has committed (null) or what undid it.
using WriteDone = std::function<void(std::exception_ptr failure)>;

// Calls `start` with a WriteDone, waits until that has been called (once, from any thread) and
// rethrows the failure it was given.
void wait_for_write(const std::function<void(WriteDone)>& start);

// A store: a pool of connections to one database.
class Database {
  public:
    virtual ~Database() = default;
    // A transaction for reading only; on SQLite it sees one consistent snapshot, on PostgreSQL
    // each statement sees the latest committed data. It ends when destroyed.
    virtual std::unique_ptr<Transaction> read() = 0;
    // One statement as a read of its own, which sees one snapshot; on SQLite it costs no BEGIN
    // and ROLLBACK around it.
    virtual Rows read_statement(std::string_view sql, std::initializer_list<SqlValue> params);
    // Runs `work` in a write transaction and returns once it has committed. When `work` throws,
    // nothing it wrote is kept and the exception reaches the caller. Write transactions on
    // SQLite run one after another; on PostgreSQL they run in parallel and serialise on the
    // rows they lock, and one aborted by a deadlock is run again, so `work` must be safe to
    // repeat. `work` must not start another write transaction.
    virtual void run_write(const std::function<void(Transaction&)>& work) = 0;
    // Runs one statement as a write transaction of its own and answers its rows once it has
    // committed. On PostgreSQL it costs one round trip, without BEGIN and COMMIT of its own.
    virtual Rows write_statement(std::string_view sql, std::initializer_list<SqlValue> params) = 0;
    // Whether queue_write hands the work to a thread of the store's own and returns at once
    // (SQLite's writer), so that a thread that must not wait (an I/O thread) may call it.
    virtual bool queues_writes() const { return false; }
    // Runs `work` as run_write does and calls `done` once it has committed or failed: on the
    // store's writer thread when queues_writes(), otherwise on this thread before returning.
    // `done` must be quick and must not throw: the writes queued behind it wait for it.
    virtual void queue_write(std::function<void(Transaction&)> work, WriteDone done);
    virtual Dialect dialect() const = 0;
    // A connection of its own for the thread that runs `loop`, on which it sends reads without
    // waiting (PostgreSQL, where each statement is a round trip); null where reads are quick
    // enough to run on that thread as they are (SQLite). Destroy it before the loop.
    virtual std::unique_ptr<ReadPipeline> open_read_pipeline(boost::asio::io_context& loop);
    DatabaseStatistics statistics() const;
    // Called by implementations after each statement.
    void record_statement(std::chrono::steady_clock::duration spent);

  private:
    std::atomic<std::uint64_t> statements_{0};
    std::atomic<std::uint64_t> nanoseconds_{0};
};

struct DatabaseOptions {
    // Connections kept open (PostgreSQL) or reader connections (SQLite).
    int pool_size = 8;
    // SQLite: "normal" survives any crash of this process; "full" also survives power loss.
    std::string sqlite_synchronous = "normal";
    std::chrono::milliseconds busy_timeout{5000};
};

// Opens "sqlite:PATH" or "postgresql://..." (also "postgres://...") and runs the migrations.
std::unique_ptr<Database> open_database(const std::string& url, const DatabaseOptions& options);

// The URL with any password replaced by ***, for messages and logs.
std::string redact_database_url(const std::string& url);

// run_write with a result: answers what fn returns.
template <typename Fn>
auto with_write(Database& db, Fn&& fn) {
    if constexpr (std::is_void_v<decltype(fn(std::declval<Transaction&>()))>) {
        db.run_write([&](Transaction& tx) { fn(tx); });
    } else {
        std::optional<decltype(fn(std::declval<Transaction&>()))> result;
        db.run_write([&](Transaction& tx) { result.emplace(fn(tx)); });
        return std::move(*result);
    }
}

template <typename Fn>
auto with_read(Database& db, Fn&& fn) {
    auto tx = db.read();
    return fn(*tx);
}

}  // namespace server
