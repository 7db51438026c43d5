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

// The cores this process may run on (a taskset or a container's cpuset), which may be fewer
// than the machine has; at least 1.
int usable_cores();

// Threads for work that must not run on the I/O threads: password hashing, calls to the
// identity service, waiting for the database. The queue is bounded so that a flood is refused
// rather than queued without end. Each job has an owner (a client address, say): owners take
// turns, so that no owner's flood delays another owner's job by more than one job of each other
// waiting owner. Each owner has a share of the queue; past it, an owner may queue more only
// while the queue is less than half full, so that one owner alone (many players behind one
// address) can keep every thread busy, and a few floods still leave half the queue to the
// owners within their share.
class WorkerPool {
  public:
    // `max_queued_per_owner` 0: no bound per owner beyond `max_queued`.
    WorkerPool(int threads, std::size_t max_queued, std::size_t max_queued_per_owner = 0);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Queues the job; false when the queue is full, the owner is past its share and the queue
    // half full, or the pool is stopping.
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
