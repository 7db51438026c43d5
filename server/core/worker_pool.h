#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace server {

// Threads for work that must not run on the I/O threads: password hashing, calls to the
// identity service, waiting for the database. The queue is bounded so that a flood is refused
// rather than queued without end. Each job has an owner (a client address, say): owners take
// turns, and each may have only so many jobs waiting, so that no owner's flood delays another
// owner's job by more than one job of each other waiting owner.
class WorkerPool {
  public:
    // `max_queued_per_owner` 0: no bound per owner beyond `max_queued`.
    WorkerPool(int threads, std::size_t max_queued, std::size_t max_queued_per_owner = 0);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Queues the job; false when the queue or the owner's share of it is full, or the pool is
    // stopping.
    bool try_submit(std::function<void()> job, const std::string& owner = {});
    // Runs the jobs already queued, then joins the threads.
    void stop();

  private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::unordered_map<std::string, std::deque<std::function<void()>>> waiting_;
    // Owners with jobs waiting, each once, in the order of their turns.
    std::deque<std::string> turns_;
    std::size_t queued_ = 0;
    std::size_t max_queued_;
    std::size_t max_queued_per_owner_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace server
