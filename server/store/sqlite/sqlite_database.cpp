#include "server/store/sqlite/sqlite_database.h"

#include <filesystem>

#include "server/store/sqlite/sqlite_transaction.h"

namespace server {
namespace {

// Write transactions committed together at most; bounds the wait of the first of a group.
constexpr std::size_t max_group = 256;
constexpr auto checkpoint_interval = std::chrono::milliseconds(100);

// A read on a pooled connection: one snapshot from BEGIN to the end.
class SqliteReadTransaction final : public Transaction {
  public:
    SqliteReadTransaction(SqliteDatabase& owner, SqliteConnection& connection)
        : owner_(owner), connection_(connection), statements_(owner, connection) {
        connection_.step("BEGIN");
    }

    ~SqliteReadTransaction() override {
        try {
            connection_.step("ROLLBACK");
        } catch (const DatabaseError&) {
            // A read changes nothing; the connection stays usable.
        }
        owner_.release_reader(connection_);
    }

    Rows query(std::string_view sql, std::initializer_list<SqlValue> params) override {
        return statements_.query(sql, params);
    }
    std::int64_t execute(std::string_view sql, std::initializer_list<SqlValue> params) override {
        return statements_.execute(sql, params);
    }
    void execute_script(std::string_view script) override { statements_.execute_script(script); }

  private:
    SqliteDatabase& owner_;
    SqliteConnection& connection_;
    SqliteTransaction statements_;
};

}  // namespace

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
    auto writer = std::make_unique<SqliteConnection>(path, SqliteConnection::Role::writer, options);
    // The background thread checkpoints; the writer does so itself only when the log has grown
    // large all the same.
    writer->run("PRAGMA wal_autocheckpoint=16384");
    writer_ = std::make_unique<SqliteWriter>(std::move(writer), *this, max_group);
    for (int i = 0; i < options.pool_size; ++i) {
        readers_.push_back(
            std::make_unique<SqliteConnection>(path, SqliteConnection::Role::reader, options));
        idle_readers_.push_back(readers_.back().get());
    }
    checkpointer_ =
        std::make_unique<SqliteConnection>(path, SqliteConnection::Role::writer, options);
    checkpoint_thread_ = std::thread([this] { checkpoint_regularly(); });
}

SqliteDatabase::~SqliteDatabase() {
    {
        std::lock_guard lock(checkpoint_mutex_);
        stopping_ = true;
    }
    checkpoint_wake_.notify_all();
    checkpoint_thread_.join();
    // The call-backs of the last writes may queue more (a player's next batch): the writer
    // stays reachable until it has finished them all.
    writer_->stop();
    writer_.reset();
}

void SqliteDatabase::checkpoint_regularly() {
    std::unique_lock lock(checkpoint_mutex_);
    while (!checkpoint_wake_.wait_for(lock, checkpoint_interval, [&] { return stopping_; })) {
        try {
            // PASSIVE never waits for readers or the writer; what it cannot copy now it copies
            // next time.
            checkpointer_->step("PRAGMA wal_checkpoint(PASSIVE)", {}, true);
        } catch (const DatabaseError&) {
            // Busy with another process's checkpoint; try again at the next interval.
        }
    }
}

SqliteConnection& SqliteDatabase::take_reader() {
    std::unique_lock lock(readers_mutex_);
    reader_returned_.wait(lock, [&] { return !idle_readers_.empty(); });
    SqliteConnection* connection = idle_readers_.back();
    idle_readers_.pop_back();
    return *connection;
}

std::unique_ptr<Transaction> SqliteDatabase::read() {
    SqliteConnection& connection = take_reader();
    try {
        return std::make_unique<SqliteReadTransaction>(*this, connection);
    } catch (...) {
        release_reader(connection);
        throw;
    }
}

Rows SqliteDatabase::read_statement(std::string_view sql, std::initializer_list<SqlValue> params) {
    // Outside BEGIN the statement is a read transaction of its own, ended when it is done.
    SqliteConnection& connection = take_reader();
    try {
        Rows rows = SqliteTransaction(*this, connection).query(sql, params);
        release_reader(connection);
        return rows;
    } catch (...) {
        release_reader(connection);
        throw;
    }
}

void SqliteDatabase::run_write(const std::function<void(Transaction&)>& work) {
    writer_->run(work);
}

void SqliteDatabase::queue_write(std::function<void(Transaction&)> work, WriteDone done) {
    writer_->queue(std::move(work), std::move(done));
}

Rows SqliteDatabase::write_statement(std::string_view sql, std::initializer_list<SqlValue> params) {
    Rows rows;
    writer_->run([&](Transaction& tx) { rows = tx.query(sql, params); });
    return rows;
}

void SqliteDatabase::release_reader(SqliteConnection& connection) {
    {
        std::lock_guard lock(readers_mutex_);
        idle_readers_.push_back(&connection);
    }
    reader_returned_.notify_one();
}

}  // namespace server
