#pragma once

#include <future>
#include <string>

#include "server/store/database.h"

namespace server::testing {

// Holds a write transaction of the store open until release() or destruction: on SQLite the
// database file's write lock, which keeps the writes of every other connection waiting. The
// statement, when given, runs in it first (a table lock that keeps reads waiting too, say).
class HeldWriteLock {
  public:
    explicit HeldWriteLock(Database& db, std::string statement = {}) {
        holding_ = std::async(std::launch::async, [this, &db, statement = std::move(statement),
                                                   gate = release_.get_future()] {
            db.run_write([&](Transaction& tx) {
                if (!statement.empty()) tx.execute_script(statement);
                held_.set_value();
                gate.wait();
            });
        });
        held_.get_future().wait();
    }
    ~HeldWriteLock() { release(); }
    HeldWriteLock(const HeldWriteLock&) = delete;
    HeldWriteLock& operator=(const HeldWriteLock&) = delete;

    void release() {
        if (released_) return;
        released_ = true;
        release_.set_value();
        holding_.get();
    }

  private:
    std::promise<void> held_;
    std::promise<void> release_;
    std::future<void> holding_;
    bool released_ = false;
};

}  // namespace server::testing
