#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/store/database.h"

namespace server {

// SQLite in WAL mode: one writer connection, used by one transaction at a time, and a pool of
// reader connections that read in parallel with it. Several processes may open the same file;
// SQLite's file locks (with the busy timeout) keep their writes apart.
class SqliteDatabase final : public Database {
  public:
    SqliteDatabase(const std::string& path, const DatabaseOptions& options);
    ~SqliteDatabase() override;

    std::unique_ptr<Transaction> read() override;
    std::unique_ptr<Transaction> write() override;
    Dialect dialect() const override { return Dialect::sqlite; }

    class Connection;

  private:
    friend class SqliteTransaction;
    void release_reader(Connection* connection);
    void release_writer();

    std::unique_ptr<Connection> writer_;
    std::mutex writer_mutex_;
    std::vector<std::unique_ptr<Connection>> readers_;
    std::vector<Connection*> idle_readers_;
    std::mutex readers_mutex_;
    std::condition_variable reader_returned_;
};

}  // namespace server
