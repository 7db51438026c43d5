/*
 * Hands queued writes to one thread and tells each caller what became of its own. Callers touch
 * only the queue and the stop flags, under mutex_, while the writer thread alone uses the
 * connection. loop() takes a group off the queue, run_group() fills in the failure of each job
 * that was undone, and loop() then passes it to done, null meaning committed.
 */
#include "server/store/sqlite/sqlite_writer.h"

#include "server/store/sqlite/sqlite_transaction.h"

namespace server {

SqliteWriter::SqliteWriter(std::unique_ptr<SqliteConnection> connection, Database& owner,
                           std::size_t max_group)
    : connection_(std::move(connection)), owner_(owner), max_group_(max_group) {
    // Started in the body, once the members that loop() uses are initialised.
    thread_ = std::thread([this] { loop(); });
}

SqliteWriter::~SqliteWriter() {
    stop();
}

void SqliteWriter::stop() {
    {
        // Without the lock the writer could test the flag, miss the notification and then sleep
        // for good.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void SqliteWriter::run(const std::function<void(Transaction&)>& work) {
    // On the writer thread this would wait for a group that cannot start until the current one
    // ends.
    if (std::this_thread::get_id() == thread_.get_id()) {
        throw std::logic_error("a write transaction started another write transaction");
    }
    wait_for_write(
        [&](WriteDone done) { queue([&work](Transaction& tx) { work(tx); }, std::move(done)); });
}

void SqliteWriter::queue(std::function<void(Transaction&)> work, WriteDone done) {
    bool queued = false;
    {
        std::lock_guard lock(mutex_);
        // Tests stopped_, not stopping_: while the writer drains its queue it still accepts work.
        if (!stopped_) {
            queue_.push_back(Job{std::move(work), std::move(done), nullptr});
            queued = true;
        }
    }
    if (!queued) {
        return done(std::make_exception_ptr(
            DatabaseError(DatabaseError::Kind::unavailable, "the SQLite store is closed")));
    }
    queued_.notify_one();
}

void SqliteWriter::loop() {
    for (;;) {
        std::deque<Job> group;
        {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) {
                // Set under the same lock that found the queue empty, so no job can slip in after
                // the last look.
                stopped_ = true;
                return;
            }
            while (!queue_.empty() && group.size() < max_group_) {
                group.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
        }
        run_group(group);
        for (Job& job : group)
            job.done(std::move(job.failure));
    }
}

void SqliteWriter::run_group(std::deque<Job>& group) {
    try {
        // Takes SQLite's write lock up front, so a busy file fails the group before any work has
        // run.
        connection_->step("BEGIN IMMEDIATE");
    } catch (const DatabaseError&) {
        for (Job& job : group)
            job.failure = std::current_exception();
        return;
    }
    SqliteTransaction tx(owner_, *connection_);
    bool kept_any = false;
    for (Job& job : group) {
        try {
            connection_->step("SAVEPOINT write_transaction");
            try {
                job.work(tx);
                kept_any = true;
            } catch (...) {
                job.failure = std::current_exception();
                // ROLLBACK TO undoes the job but leaves the savepoint open, so RELEASE follows on
                // both paths.
                connection_->step("ROLLBACK TO write_transaction");
            }
            connection_->step("RELEASE write_transaction");
        } catch (const DatabaseError&) {
            // The savepoint itself failed: the group cannot be trusted any more.
            for (Job& each : group)
                each.failure = std::current_exception();
            connection_->step("ROLLBACK");
            return;
        }
    }
    try {
        if (kept_any) {
            timed_statement(owner_, [&] { connection_->step("COMMIT"); });
        } else {
            connection_->step("ROLLBACK");
        }
    } catch (const DatabaseError& error) {
        const auto failure = std::make_exception_ptr(
            DatabaseError(error.kind(), std::string("the commit failed: ") + error.what()));
        for (Job& job : group) {
            if (!job.failure) job.failure = failure;
        }
        try {
            // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail.
            connection_->step("ROLLBACK");
        } catch (const DatabaseError&) {
            // Nothing was kept either way.
        }
    }
}

}  // namespace server
