#include "server/store/database.h"

#include <condition_variable>
#include <mutex>

#include "server/store/migrations.h"
#include "server/store/postgres/postgres_database.h"
#include "server/store/read_pipeline.h"
#include "server/store/sqlite/sqlite_database.h"

namespace server {

const SqlValue& Row::at(std::size_t column) const {
    if (column >= values_.size()) {
        throw DatabaseError(DatabaseError::Kind::failure,
                            "column " + std::to_string(column) + " asked of a row with " +
                                std::to_string(values_.size()) + " columns");
    }
    return values_[column];
}

bool Row::is_null(std::size_t column) const {
    return std::holds_alternative<std::monostate>(at(column));
}

std::int64_t Row::integer(std::size_t column) const {
    const auto* value = std::get_if<std::int64_t>(&at(column));
    if (!value) {
        throw DatabaseError(DatabaseError::Kind::failure,
                            "column " + std::to_string(column) + " holds no integer");
    }
    return *value;
}

const std::string& Row::text(std::size_t column) const {
    const auto* value = std::get_if<std::string>(&at(column));
    if (!value) {
        throw DatabaseError(DatabaseError::Kind::failure,
                            "column " + std::to_string(column) + " holds no text");
    }
    return *value;
}

std::optional<std::string> Row::optional_text(std::size_t column) const {
    if (is_null(column)) return std::nullopt;
    return text(column);
}

Rows Database::read_statement(std::string_view sql, std::initializer_list<SqlValue> params) {
    return read()->query(sql, params);
}

std::unique_ptr<ReadPipeline> Database::open_read_pipeline(boost::asio::io_context&) {
    return nullptr;
}

DatabaseStatistics Database::statistics() const {
    return {statements_.load(std::memory_order_relaxed),
            nanoseconds_.load(std::memory_order_relaxed)};
}

void Database::record_statement(std::chrono::steady_clock::duration spent) {
    statements_.fetch_add(1, std::memory_order_relaxed);
    nanoseconds_.fetch_add(static_cast<std::uint64_t>(
                               std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count()),
                           std::memory_order_relaxed);
}

void wait_for_write(const std::function<void(WriteDone)>& start) {
    // A mutex and condition rather than a semaphore: libstdc++'s semaphore spins on
    // sched_yield before it sleeps, and with dozens of database threads waiting for writes that
    // spinning took a sixth of the server's time.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::exception_ptr failure;
    start([&](std::exception_ptr outcome) {
        std::lock_guard lock(mutex);
        failure = std::move(outcome);
        done = true;
        finished.notify_one();
    });
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return done; });
    if (failure) std::rethrow_exception(failure);
}

void Database::queue_write(std::function<void(Transaction&)> work, WriteDone done) {
    std::exception_ptr failure;
    try {
        run_write(work);
    } catch (...) {
        failure = std::current_exception();
    }
    done(std::move(failure));
}

std::unique_ptr<Database> open_database(const std::string& url, const DatabaseOptions& options) {
    std::unique_ptr<Database> db;
    if (url.rfind("sqlite:", 0) == 0) {
        db = std::make_unique<SqliteDatabase>(url.substr(7), options);
    } else if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
        db = std::make_unique<PostgresDatabase>(url, options);
    } else {
        throw std::invalid_argument(
            "database URL must start with \"sqlite:\" or \"postgresql://\", got \"" +
            redact_database_url(url) + "\"");
    }
    run_migrations(*db);
    return db;
}

std::string redact_database_url(const std::string& url) {
    // postgresql://user:secret@host/db -> postgresql://user:***@host/db
    auto scheme_end = url.find("://");
    if (scheme_end == std::string::npos) return url;
    auto at = url.find('@', scheme_end + 3);
    if (at == std::string::npos) return url;
    auto colon = url.find(':', scheme_end + 3);
    if (colon == std::string::npos || colon > at) return url;
    return url.substr(0, colon + 1) + "***" + url.substr(at);
}

}  // namespace server
