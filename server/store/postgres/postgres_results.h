#pragma once

#include <libpq-fe.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "server/store/database.h"

namespace server {

struct PostgresResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using PostgresResult = std::unique_ptr<PGresult, PostgresResultDeleter>;

// The parameters of one statement as libpq takes them: texts, null for NULL.
class PostgresParameters {
  public:
    // Throws when a text holds a NUL, which libpq would silently cut the text at.
    PostgresParameters(std::string_view sql, std::initializer_list<SqlValue> params);
    int count() const { return static_cast<int>(values_.size()); }
    const char* const* values() const { return values_.data(); }

  private:
    std::vector<std::string> texts_;
    std::vector<const char*> values_;
};

// Throws the failure a result reports (or a missing result stands for), classified as the
// callers of a store expect; returns for a result that succeeded.
void check_postgres_result(PGconn* conn, PGresult* result, std::string_view sql);

// Appends the result's rows: integer and boolean columns as integers, the rest as texts.
void read_postgres_rows(PGresult* result, std::string_view sql, Rows& rows);

// libpq's messages without their trailing newline.
std::string trimmed_message(std::string text);

}  // namespace server
