#include "server/store/sqlite/sqlite_database.h"
#include "server/store/statement_support.h"

#include <sqlite3.h>

#include <filesystem>
#include <string_view>
#include <unordered_map>

namespace server {
namespace {

// A write transaction already holds the whole file, so row locks have nothing to add.
std::string_view without_row_lock(std::string_view sql) {
    constexpr std::string_view clause = "FOR UPDATE";
    if (sql.size() >= clause.size() && sql.substr(sql.size() - clause.size()) == clause) {
        sql.remove_suffix(clause.size());
    }
    return sql;
}

DatabaseError::Kind kind_of(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return DatabaseError::Kind::busy;
        case SQLITE_CONSTRAINT:
            return (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
                       ? DatabaseError::Kind::unique_violation
                       : DatabaseError::Kind::failure;
        default:
            return DatabaseError::Kind::failure;
    }
}

}  // namespace

// One sqlite3 handle with its prepared statements, used by one thread at a time.
class SqliteDatabase::Connection {
  public:
    Connection(const std::string& path, bool reader, const DatabaseOptions& options) {
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (reader ? 0 : SQLITE_OPEN_CREATE);
        int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) {
            std::string reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            sqlite3_close(db_);
            db_ = nullptr;
            throw DatabaseError(DatabaseError::Kind::failure,
                                "cannot open SQLite database \"" + path + "\": " + reason);
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, static_cast<int>(options.busy_timeout.count()));
        if (!reader) run("PRAGMA journal_mode=WAL");
        run("PRAGMA synchronous=" + options.sqlite_synchronous);
        run("PRAGMA foreign_keys=ON");
        if (reader) run("PRAGMA query_only=ON");
    }

    ~Connection() {
        for (auto& [text, statement] : statements_)
            sqlite3_finalize(statement.handle);
        sqlite3_close(db_);
    }

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void run(const std::string& script) {
        char* error = nullptr;
        int rc = sqlite3_exec(db_, script.c_str(), nullptr, nullptr, &error);
        if (rc != SQLITE_OK) {
            std::string reason = error ? error : sqlite3_errstr(rc);
            sqlite3_free(error);
            throw DatabaseError(kind_of(rc),
                                "SQLite refused \"" + shorten_statement(script) + "\": " + reason);
        }
    }

    // Runs one statement and collects its rows.
    Rows step(std::string_view sql, std::initializer_list<SqlValue> params, bool keep_rows) {
        Prepared& prepared = prepare(without_row_lock(sql));
        sqlite3_stmt* stmt = prepared.handle;
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        const auto* values = params.begin();
        for (std::size_t index = 0; index < prepared.parameter_numbers.size(); ++index) {
            std::size_t number = prepared.parameter_numbers[index];
            if (number == 0 || number > params.size()) {
                throw DatabaseError(DatabaseError::Kind::failure,
                                    "statement \"" + shorten_statement(sql) +
                                        "\" wants parameter $" + std::to_string(number) +
                                        " but got " + std::to_string(params.size()));
            }
            bind(stmt, static_cast<int>(index + 1), values[number - 1]);
        }
        Rows rows;
        for (;;) {
            int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                std::string reason = sqlite3_errmsg(db_);
                sqlite3_reset(stmt);
                throw DatabaseError(kind_of(rc),
                                    "SQLite refused \"" + shorten_statement(sql) + "\": " + reason);
            }
            if (keep_rows) rows.emplace_back(read_row(stmt));
        }
        sqlite3_reset(stmt);
        return rows;
    }

    std::int64_t changes() const { return sqlite3_changes64(db_); }

  private:
    struct Prepared {
        sqlite3_stmt* handle = nullptr;
        // For each SQLite parameter index (from 1), the $N it names.
        std::vector<std::size_t> parameter_numbers;
    };

    Prepared& prepare(std::string_view sql) {
        auto found = statements_.find(sql);
        if (found != statements_.end()) return found->second;
        Prepared prepared;
        int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &prepared.handle, nullptr);
        if (rc != SQLITE_OK) {
            throw DatabaseError(kind_of(rc), "SQLite cannot prepare \"" + shorten_statement(sql) +
                                                 "\": " + sqlite3_errmsg(db_));
        }
        int count = sqlite3_bind_parameter_count(prepared.handle);
        for (int index = 1; index <= count; ++index) {
            const char* name = sqlite3_bind_parameter_name(prepared.handle, index);
            std::size_t number = 0;
            if (name && name[0] == '$') number = std::strtoul(name + 1, nullptr, 10);
            prepared.parameter_numbers.push_back(number);
        }
        return statements_.emplace(std::string(sql), prepared).first->second;
    }

    static void bind(sqlite3_stmt* stmt, int index, const SqlValue& value) {
        if (const auto* number = std::get_if<std::int64_t>(&value)) {
            sqlite3_bind_int64(stmt, index, *number);
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            sqlite3_bind_text(stmt, index, text->data(), static_cast<int>(text->size()),
                              SQLITE_STATIC);
        } else {
            sqlite3_bind_null(stmt, index);
        }
    }

    static Row read_row(sqlite3_stmt* stmt) {
        int columns = sqlite3_column_count(stmt);
        std::vector<SqlValue> values;
        values.reserve(static_cast<std::size_t>(columns));
        for (int column = 0; column < columns; ++column) {
            switch (sqlite3_column_type(stmt, column)) {
                case SQLITE_INTEGER:
                    values.emplace_back(sqlite3_column_int64(stmt, column));
                    break;
                case SQLITE_NULL:
                    values.emplace_back(std::monostate{});
                    break;
                default: {
                    const auto* text =
                        reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
                    auto length = static_cast<std::size_t>(sqlite3_column_bytes(stmt, column));
                    values.emplace_back(std::string(text, length));
                }
            }
        }
        return Row(std::move(values));
    }

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, Prepared, StatementTextHash, std::equal_to<>> statements_;
};

class SqliteTransaction final : public Transaction {
  public:
    SqliteTransaction(SqliteDatabase& owner, SqliteDatabase::Connection& connection, bool writer)
        : owner_(owner), connection_(connection), writer_(writer) {
        timed_statement(
            owner_, [&] { connection_.step(writer_ ? "BEGIN IMMEDIATE" : "BEGIN", {}, false); });
    }

    ~SqliteTransaction() override {
        if (!finished_) {
            try {
                connection_.step("ROLLBACK", {}, false);
            } catch (const DatabaseError&) {
                // The transaction is gone either way; the connection stays usable.
            }
        }
        if (writer_) {
            owner_.release_writer();
        } else {
            owner_.release_reader(&connection_);
        }
    }

    Rows query(std::string_view sql, std::initializer_list<SqlValue> params) override {
        return timed_statement(owner_, [&] { return connection_.step(sql, params, true); });
    }

    std::int64_t execute(std::string_view sql, std::initializer_list<SqlValue> params) override {
        return timed_statement(owner_, [&] {
            connection_.step(sql, params, false);
            return connection_.changes();
        });
    }

    void execute_script(std::string_view script) override {
        timed_statement(owner_, [&] { connection_.run(std::string(script)); });
    }

    void savepoint(std::string_view name) override {
        connection_.run("SAVEPOINT " + std::string(name));
    }

    void rollback_to(std::string_view name) override {
        connection_.run("ROLLBACK TO SAVEPOINT " + std::string(name));
    }

    void commit() override {
        timed_statement(owner_, [&] { connection_.step("COMMIT", {}, false); });
        finished_ = true;
    }

  private:
    SqliteDatabase& owner_;
    SqliteDatabase::Connection& connection_;
    bool writer_;
    bool finished_ = false;
};

SqliteDatabase::SqliteDatabase(const std::string& path, const DatabaseOptions& options) {
    if (path.empty()) {
        throw std::invalid_argument("SQLite database URL \"sqlite:\" names no file");
    }
    if (options.sqlite_synchronous != "normal" && options.sqlite_synchronous != "full") {
        throw std::invalid_argument(
            "SQLite synchronous mode must be \"normal\" or \"full\", got \"" +
            options.sqlite_synchronous + "\"");
    }
    if (options.pool_size < 1) {
        throw std::invalid_argument("database pool size must be at least 1, got " +
                                    std::to_string(options.pool_size));
    }
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
    writer_ = std::make_unique<Connection>(path, false, options);
    for (int i = 0; i < options.pool_size; ++i) {
        readers_.push_back(std::make_unique<Connection>(path, true, options));
        idle_readers_.push_back(readers_.back().get());
    }
}

SqliteDatabase::~SqliteDatabase() = default;

std::unique_ptr<Transaction> SqliteDatabase::read() {
    std::unique_lock lock(readers_mutex_);
    reader_returned_.wait(lock, [&] { return !idle_readers_.empty(); });
    Connection* connection = idle_readers_.back();
    idle_readers_.pop_back();
    lock.unlock();
    try {
        return std::make_unique<SqliteTransaction>(*this, *connection, false);
    } catch (...) {
        release_reader(connection);
        throw;
    }
}

std::unique_ptr<Transaction> SqliteDatabase::write() {
    writer_mutex_.lock();
    try {
        return std::make_unique<SqliteTransaction>(*this, *writer_, true);
    } catch (...) {
        writer_mutex_.unlock();
        throw;
    }
}

void SqliteDatabase::release_reader(Connection* connection) {
    {
        std::lock_guard lock(readers_mutex_);
        idle_readers_.push_back(connection);
    }
    reader_returned_.notify_one();
}

void SqliteDatabase::release_writer() {
    writer_mutex_.unlock();
}

}  // namespace server
