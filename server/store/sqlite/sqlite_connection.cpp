/*
 * Runs SQL on one SQLite handle and turns its rows and errors into the store's types. Opening sets
 * the per-connection options; after that step() looks up or prepares a statement, binds its $N
 * parameters, steps it to the end and resets it for the next use, while run() bypasses the cache
 * for scripts. Failures of SQLite calls become DatabaseError, mostly classified by kind_of(). The
 * handle is opened without SQLite's own mutex, so callers must keep to one thread at a time.
 */
#include "server/store/sqlite/sqlite_connection.h"

#include <sqlite3.h>

#include <cstdlib>
#include <mutex>

namespace server {
namespace {

// A write transaction already holds the whole file, so row locks have nothing to add.
std::string_view without_row_lock(std::string_view sql) {
    // Matches this exact spelling at the very end: "SELECT n FROM t FOR UPDATE" becomes "SELECT n
    // FROM t ", but a trailing semicolon or lower case leaves the clause in, and SQLite rejects it
    // as a syntax error.
    constexpr std::string_view clause = "FOR UPDATE";
    if (sql.size() >= clause.size() && sql.substr(sql.size() - clause.size()) == clause) {
        sql.remove_suffix(clause.size());
    }
    return sql;
}

DatabaseError::Kind kind_of(int code) {
    // An extended code carries its primary code in the low byte: SQLITE_CONSTRAINT_UNIQUE is 2067,
    // and 2067 & 0xff is 19, SQLITE_CONSTRAINT. The full code is needed again below to tell
    // uniqueness from other constraints.
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return DatabaseError::Kind::busy;
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_NOMEM:
            return DatabaseError::Kind::unavailable;
        case SQLITE_CONSTRAINT:
            return (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
                       ? DatabaseError::Kind::unique_violation
                       : DatabaseError::Kind::failure;
        default:
            return DatabaseError::Kind::failure;
    }
}

void bind(sqlite3_stmt* stmt, int index, const SqlValue& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        sqlite3_bind_int64(stmt, index, *number);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so the text must live
        // until the statement has run; step() finishes within the life of its params.
        sqlite3_bind_text(stmt, index, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
    } else {
        sqlite3_bind_null(stmt, index);
    }
}

Row read_row(sqlite3_stmt* stmt) {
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
                // Floating-point values and blobs arrive here too and are read as text. The length
                // is asked for after the text, because the conversion can change it.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
                auto length = static_cast<std::size_t>(sqlite3_column_bytes(stmt, column));
                values.emplace_back(std::string(text, length));
            }
        }
    }
    return Row(std::move(values));
}

// SQLite counts the memory it holds under one lock of the whole process, taken on every
// allocation of every connection; readers on several threads queued on it. Nothing here reads
// the counts. The setting takes only before SQLite starts, so the first connection makes it.
void stop_counting_memory() {
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path, Role role,
                                   const DatabaseOptions& options) {
    stop_counting_memory();
    const bool reader = role == Role::reader;
    // Readers do not create the file, so on a new database the writer must be opened first. They
    // open it read-write all the same; query_only below is what refuses their writes.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (reader ? 0 : SQLITE_OPEN_CREATE);
    int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError(DatabaseError::Kind::failure,
                            "cannot open SQLite database \"" + path + "\": " + reason);
    }
    // Without this SQLite reports plain SQLITE_CONSTRAINT, and kind_of() could not recognise a
    // unique violation.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, static_cast<int>(options.busy_timeout.count()));
    if (!reader) run("PRAGMA journal_mode=WAL");
    run("PRAGMA synchronous=" + options.sqlite_synchronous);
    run("PRAGMA foreign_keys=ON");
    // 64 MiB of page cache for the writer, 16 MiB for each reader (negative: KiB).
    run(reader ? "PRAGMA cache_size=-16384" : "PRAGMA cache_size=-65536");
    if (reader) run("PRAGMA query_only=ON");
}

SqliteConnection::~SqliteConnection() {
    // sqlite3_close() refuses a handle that still has statements, so they are finalised first.
    for (auto& [text, statement] : statements_)
        sqlite3_finalize(statement.handle);
    sqlite3_close(db_);
}

void SqliteConnection::run(const std::string& script) {
    char* error = nullptr;
    int rc = sqlite3_exec(db_, script.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string reason = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        throw DatabaseError(kind_of(rc),
                            "SQLite refused \"" + shorten_statement(script) + "\": " + reason);
    }
}

Rows SqliteConnection::step(std::string_view sql, std::initializer_list<SqlValue> params,
                            bool keep_rows) {
    Prepared& prepared = prepare(without_row_lock(sql));
    sqlite3_stmt* stmt = prepared.handle;
    // Parameters cannot be bound to a statement in mid-run, and bindings outlive a reset, so both
    // calls come before binding.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    const auto* values = params.begin();
    // SQLite numbers named parameters by first appearance, not by their N. For "a = $2 AND b = $1"
    // parameter_numbers is {2, 1}: index 1 gets values[1] and index 2 gets values[0]. A number of
    // 0 marks a parameter that names no $N and is refused.
    for (std::size_t index = 0; index < prepared.parameter_numbers.size(); ++index) {
        std::size_t number = prepared.parameter_numbers[index];
        if (number == 0 || number > params.size()) {
            throw DatabaseError(DatabaseError::Kind::failure,
                                "statement \"" + shorten_statement(sql) + "\" wants parameter $" +
                                    std::to_string(number) + " but got " +
                                    std::to_string(params.size()));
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

// Counts for the last INSERT, UPDATE or DELETE completed on this connection; a SELECT leaves the
// earlier figure, so read it straight after the write.
std::int64_t SqliteConnection::changes() const {
    return sqlite3_changes64(db_);
}

// Statements stay cached until the connection closes, so varying values belong in parameters, not
// in the text. The reference stays valid when the map grows, as unordered_map does not move its
// elements.
SqliteConnection::Prepared& SqliteConnection::prepare(std::string_view sql) {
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

}  // namespace server
