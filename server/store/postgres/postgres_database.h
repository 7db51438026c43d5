#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/store/database.h"

namespace server {

// PostgreSQL through a pool of libpq connections. Any number of server processes may share the
// database: write transactions serialise on the rows they lock, nothing is kept in memory.
class PostgresDatabase final : public Database {
  public:
    PostgresDatabase(const std::string& url, const DatabaseOptions& options);
    ~PostgresDatabase() override;

    std::unique_ptr<Transaction> read() override;
    void run_write(const std::function<void(Transaction&)>& work) override;
    Rows write_statement(std::string_view sql, std::initializer_list<SqlValue> params) override;
    Dialect dialect() const override { return Dialect::postgresql; }
    std::unique_ptr<ReadPipeline> open_read_pipeline(boost::asio::io_context& loop) override;

    class Connection;

  private:
    friend class PostgresTransaction;
    Connection& acquire();
    void release(Connection& connection);

    std::string url_;
    std::vector<std::unique_ptr<Connection>> connections_;
    std::vector<Connection*> idle_;
    std::mutex mutex_;
    std::condition_variable returned_;
};

}  // namespace server
