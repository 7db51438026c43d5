/*
 * Gives each object a throwaway database and the URL to reach it. The constructor branches on the
 * store name, making a temporary directory for SQLite or a schema, over a short-lived libpq
 * connection, for PostgreSQL. Only the matching one of directory_ and schema_ is filled, which
 * tells the destructor what to remove. Ask unavailable() first, since the PostgreSQL branch throws
 * when the environment variable is unset.
 */
#include "support/test_database.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>

namespace server::testing {
namespace {

const char* postgres_url() {
    return std::getenv("PRISMFALL_TEST_POSTGRES_URL");
}

void run_admin(const std::string& sql) {
    PGconn* conn = PQconnectdb(postgres_url());
    if (PQstatus(conn) != CONNECTION_OK) {
        std::string reason = PQerrorMessage(conn);
        PQfinish(conn);
        throw std::runtime_error("cannot reach the test PostgreSQL: " + reason);
    }
    PGresult* result = PQexec(conn, sql.c_str());
    // PQexec returns the result of the last command it ran, so a string of several statements is
    // judged by its final or its failing one.
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    std::string reason = PQresultErrorMessage(result);
    PQclear(result);
    PQfinish(conn);
    if (!ok) throw std::runtime_error("test PostgreSQL refused \"" + sql + "\": " + reason);
}

std::string unique_suffix() {
    // The counter separates objects within a process, the pid separates processes, as in
    // 4711_0_52817.
    static std::atomic<int> counter{0};
    std::random_device random;
    return std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" +
           std::to_string(random() % 100000);
}

}  // namespace

bool TestDatabase::unavailable(const std::string& store, std::string& reason) {
    if (store == postgresql_store && !postgres_url()) {
        reason = "PRISMFALL_TEST_POSTGRES_URL is not set: run under scripts/with-test-services";
        return true;
    }
    return false;
}

TestDatabase::TestDatabase(const std::string& store) : store_(store) {
    if (store == sqlite_store) {
        directory_ =
            (std::filesystem::temp_directory_path() / ("prismfall-test-" + unique_suffix()))
                .string();
        std::filesystem::create_directories(directory_);
        url_ = "sqlite:" + directory_ + "/backend.sqlite3";
    } else if (store == postgresql_store) {
        if (!postgres_url()) throw std::runtime_error("PRISMFALL_TEST_POSTGRES_URL is not set");
        schema_ = "test_" + unique_suffix();
        run_admin("CREATE SCHEMA " + schema_);
        const std::string base = postgres_url();
        // A base without a query gets "?options=", one ending in "?sslmode=disable" gets
        // "&options=". The search_path makes unqualified table names resolve to the new schema.
        url_ = base + (base.find('?') == std::string::npos ? "?" : "&") +
               "options=-csearch_path%3D" + schema_;
    } else {
        throw std::invalid_argument("unknown test store \"" + store + "\"");
    }
}

TestDatabase::~TestDatabase() {
    try {
        if (!schema_.empty()) {
            // CASCADE raises notices about the dropped objects; the raised message level silences
            // them.
            run_admin("SET client_min_messages = warning; DROP SCHEMA " + schema_ + " CASCADE");
        }
        if (!directory_.empty()) std::filesystem::remove_all(directory_);
    } catch (const std::exception&) {
        // Leftovers of a failed test are harmless: every test uses names of its own.
    }
}

}  // namespace server::testing
