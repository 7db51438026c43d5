#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/store/database.h"
#include "server/store/sqlite/sqlite_connection.h"
#include "server/store/sqlite/sqlite_writer.h"

namespace server {

// SQLite in WAL mode: one writer thread that commits write transactions in groups (see
// SqliteWriter), a pool of reader connections that read in parallel with it, and a thread that
// copies the log back into the database file in the background, so that its disk flushes never
// hold up a write. Several processes may open the same file; SQLite's file locks (with the busy
// timeout) keep their writes apart.
class SqliteDatabase final : public Database {
  public:
    SqliteDatabase(const std::string& path, const DatabaseOptions& options);
    ~SqliteDatabase() override;

    std::unique_ptr<Transaction> read() override;
    Rows read_statement(std::string_view sql, std::initializer_list<SqlValue> params) override;
    void run_write(const std::function<void(Transaction&)>& work) override;
    Rows write_statement(std::string_view sql, std::initializer_list<SqlValue> params) override;
    bool queues_writes() const override { return true; }
    void queue_write(std::function<void(Transaction&)> work, WriteDone done) override;
    Dialect dialect() const override { return Dialect::sqlite; }

    void release_reader(SqliteConnection& connection);

  private:
    void checkpoint_regularly();
    // An idle reader connection, waiting for one when all are busy.
    SqliteConnection& take_reader();

    std::unique_ptr<SqliteWriter> writer_;
    std::vector<std::unique_ptr<SqliteConnection>> readers_;
    std::vector<SqliteConnection*> idle_readers_;
    std::mutex readers_mutex_;
    std::condition_variable reader_returned_;

    std::unique_ptr<SqliteConnection> checkpointer_;
    std::mutex checkpoint_mutex_;
    std::condition_variable checkpoint_wake_;
    bool stopping_ = false;
    std::thread checkpoint_thread_;
};

}  // namespace server
