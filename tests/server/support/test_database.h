#pragma once

#include <memory>
#include <string>

#include "server/store/database.h"

namespace server::testing {

// The stores every storage-dependent test runs against.
inline constexpr const char* sqlite_store = "sqlite";
inline constexpr const char* postgresql_store = "postgresql";

// A fresh, empty database of one kind that is removed again when this object goes: a temporary
// SQLite file, or a schema of its own in the PostgreSQL the test command started (so tests
// running in parallel never see each other's rows).
class TestDatabase {
  public:
    explicit TestDatabase(const std::string& store);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // The URL to hand to open_database() or to the server.
    const std::string& url() const { return url_; }

    // True, with the reason, when this store cannot be tested here; call GTEST_SKIP on it.
    static bool unavailable(const std::string& store, std::string& reason);

  private:
    std::string store_;
    std::string url_;
    std::string schema_;
    std::string directory_;
};

}  // namespace server::testing
