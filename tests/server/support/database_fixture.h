#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "server/store/database.h"
#include "support/test_database.h"

namespace server::testing {

// A test against one store, the test's parameter: a fresh database, migrated and open in `db`.
// Skipped where that store cannot be tested here.
class DatabaseFixture : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        std::string reason;
        if (TestDatabase::unavailable(GetParam(), reason)) GTEST_SKIP() << reason;
        database = std::make_unique<TestDatabase>(GetParam());
        db = open_database(database->url(), DatabaseOptions{});
    }

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<Database> db;
};

}  // namespace server::testing
