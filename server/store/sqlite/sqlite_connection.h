#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/store/database.h"
#include "server/store/statement_support.h"

struct sqlite3;
struct sqlite3_stmt;

namespace server {

// One sqlite3 handle with the statements prepared on it; used by one thread at a time.
class SqliteConnection {
  public:
    enum class Role { writer, reader };
    SqliteConnection(const std::string& path, Role role, const DatabaseOptions& options);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs one statement (prepared once and kept) and answers its rows when asked to keep them.
    Rows step(std::string_view sql, std::initializer_list<SqlValue> params = {},
              bool keep_rows = false);
    // Runs several parameterless statements, unprepared.
    void run(const std::string& script);
    // Rows changed by the last statement.
    std::int64_t changes() const;

  private:
    struct Prepared {
        sqlite3_stmt* handle = nullptr;
        // For each SQLite parameter index (from 1), the $N it names.
        std::vector<std::size_t> parameter_numbers;
    };
    Prepared& prepare(std::string_view sql);

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, Prepared, StatementTextHash, std::equal_to<>> statements_;
};

}  // namespace server
