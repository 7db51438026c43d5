#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "server/store/database.h"
#include "server/store/sqlite/sqlite_connection.h"

namespace server {

// The one writer connection and the thread that uses it. Write transactions are queued; the
// thread runs all that are waiting one after the other inside one SQLite transaction, each in a
// savepoint of its own, and commits them together (a group commit). A caller hears of its work
// only once its group has committed, so nothing is acknowledged early, but the pages that many
// small writes touch reach the log once per group instead of once each, and the work never
// changes hands between threads.
class SqliteWriter {
  public:
    SqliteWriter(std::unique_ptr<SqliteConnection> connection, Database& owner,
                 std::size_t max_group);
    // As stop().
    ~SqliteWriter();
    SqliteWriter(const SqliteWriter&) = delete;
    SqliteWriter& operator=(const SqliteWriter&) = delete;

    // Runs the work in the next group and returns once that has committed; rethrows what undid
    // the work.
    void run(const std::function<void(Transaction&)>& work);
    // Queues the work for the next group and returns at once. `done` runs on the writer thread
    // once the group has committed, with null, or with what undid the work; once the writer has
    // stopped, on this thread with an error, before returning.
    void queue(std::function<void(Transaction&)> work, WriteDone done);
    // Finishes the queued work (calling back each), also what the call-backs queue, then stops
    // the thread. Idempotent.
    void stop();

  private:
    struct Job {
        std::function<void(Transaction&)> work;
        WriteDone done;
        std::exception_ptr failure;
    };
    void loop();
    void run_group(std::deque<Job>& group);

    std::unique_ptr<SqliteConnection> connection_;
    Database& owner_;
    const std::size_t max_group_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    bool stopped_ = false;
    std::thread thread_;
};

}  // namespace server
