#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "server/store/database.h"

namespace server {

// Lets the prepared-statement caches be searched by the statement text without copying it.
struct StatementTextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

// Runs one statement and adds the time it took to the database's statistics.
template <typename Fn>
auto timed_statement(Database& db, Fn&& fn) {
    struct Recorder {
        Database& db;
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        ~Recorder() { db.record_statement(std::chrono::steady_clock::now() - start); }
    } recorder{db};
    return fn();
}

// The first characters of a statement, for error messages.
inline std::string shorten_statement(std::string_view sql) {
    return std::string(sql.substr(0, 120)) + (sql.size() > 120 ? "..." : "");
}

}  // namespace server
