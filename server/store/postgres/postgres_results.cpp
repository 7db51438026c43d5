/*
 * Translates between the store's values and libpq's text format: parameters on the way out,
 * failures and rows on the way back. A caller builds PostgresParameters, sends the statement, and
 * passes the result through check_postgres_result() before read_postgres_rows(), which does not
 * look at the status itself. Failures leave here as DatabaseError, its kind derived from the
 * SQLSTATE and the connection's status.
 */
#include "server/store/postgres/postgres_results.h"

#include <charconv>

#include "server/store/statement_support.h"

namespace server {
namespace {

// Type identifiers from the server's pg_type catalogue.
constexpr Oid bool_oid = 16;
constexpr Oid int8_oid = 20;
constexpr Oid int2_oid = 21;
constexpr Oid int4_oid = 23;

}  // namespace

// Both vectors get their full size first, because values_ points into texts_ and a reallocation
// would leave those pointers dangling. Text parameters are not copied: values_ points at the
// caller's params, which must outlive the sending. A NULL keeps the null pointer it started with.
PostgresParameters::PostgresParameters(std::string_view sql, std::initializer_list<SqlValue> params)
    : texts_(params.size()), values_(params.size(), nullptr) {
    std::size_t i = 0;
    for (const auto& param : params) {
        if (const auto* number = std::get_if<std::int64_t>(&param)) {
            texts_[i] = std::to_string(*number);
            values_[i] = texts_[i].c_str();
        } else if (const auto* text = std::get_if<std::string>(&param)) {
            if (text->find('\0') != std::string::npos) {
                throw DatabaseError(DatabaseError::Kind::failure,
                                    "parameter $" + std::to_string(i + 1) + " of \"" +
                                        shorten_statement(sql) +
                                        "\" holds a NUL character, which PostgreSQL cannot store");
            }
            values_[i] = text->c_str();
        }
        ++i;
    }
}

std::string trimmed_message(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

void check_postgres_result(PGconn* conn, PGresult* result, std::string_view sql) {
    // A missing result counts as a fatal error; its reason then comes from the connection, and the
    // code stays empty and matches none of those below.
    auto status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    std::string reason = result ? PQresultErrorMessage(result) : "";
    if (reason.empty()) reason = PQerrorMessage(conn);
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    std::string_view code = state ? state : "";
    auto kind = DatabaseError::Kind::failure;
    if (code == "23505") kind = DatabaseError::Kind::unique_violation;
    if (code == "40001" || code == "40P01") kind = DatabaseError::Kind::busy;
    // Connection lost, server shutting down, out of disk or memory, read-only.
    if (PQstatus(conn) != CONNECTION_OK || code.substr(0, 2) == "08" ||
        code.substr(0, 3) == "57P" || code.substr(0, 2) == "53" || code == "25006") {
        // Set last, so it overrides the kinds above: a lost connection is unavailable whatever the
        // code says. By the prefixes, 57P01 counts as unavailable while 57014 stays a failure.
        kind = DatabaseError::Kind::unavailable;
    }
    throw DatabaseError(
        kind, "PostgreSQL refused \"" + shorten_statement(sql) + "\": " + trimmed_message(reason));
}

void read_postgres_rows(PGresult* result, std::string_view sql, Rows& rows) {
    int count = PQntuples(result);
    int columns = PQnfields(result);
    rows.reserve(rows.size() + static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r) {
        std::vector<SqlValue> values;
        values.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(result, r, c)) {
                values.emplace_back(std::monostate{});
                continue;
            }
            const char* text = PQgetvalue(result, r, c);
            auto length = static_cast<std::size_t>(PQgetlength(result, r, c));
            Oid type = PQftype(result, c);
            if (type == int8_oid || type == int4_oid || type == int2_oid) {
                std::int64_t number = 0;
                // The whole text must be the number: "42" gives 42, while "42x" or a value outside
                // 64 bits throws. Rows appended before the throw stay in `rows`, for the caller to
                // discard.
                auto [end, error] = std::from_chars(text, text + length, number);
                if (error != std::errc{} || end != text + length) {
                    throw DatabaseError(DatabaseError::Kind::failure,
                                        "PostgreSQL answered \"" + std::string(text, length) +
                                            "\" for an integer column of \"" +
                                            shorten_statement(sql) + "\"");
                }
                values.emplace_back(number);
            } else if (type == bool_oid) {
                values.emplace_back(std::int64_t{text[0] == 't' ? 1 : 0});
            } else {
                // Other types, numeric and timestamps among them, keep the server's text form.
                values.emplace_back(std::string(text, length));
            }
        }
        rows.emplace_back(std::move(values));
    }
}

}  // namespace server
