#pragma once

#include "server/store/database.h"
#include "server/store/sqlite/sqlite_connection.h"
#include "server/store/statement_support.h"

namespace server {

// Statements on one SQLite connection, timed for the database's statistics. Beginning and
// ending the transaction is up to whoever made it.
class SqliteTransaction final : public Transaction {
  public:
    SqliteTransaction(Database& owner, SqliteConnection& connection)
        : owner_(owner), connection_(connection) {}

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

  private:
    Database& owner_;
    SqliteConnection& connection_;
};

}  // namespace server
