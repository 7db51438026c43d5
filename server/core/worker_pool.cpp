/*
 * Runs jobs on a fixed set of threads, one job per owner in turn. try_submit() and run() share
 * their state under mutex_ and keep two rules: turns_ names exactly the owners that have jobs in
 * waiting_, and queued_ is the number of all waiting jobs. stop() lets the threads empty the queue
 * before it joins them.
 */
#include "server/core/worker_pool.h"

#include <sched.h>

#include <algorithm>
#include <stdexcept>

namespace server {

int usable_cores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(1, CPU_COUNT(&cores));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

WorkerPool::WorkerPool(int threads, std::size_t max_queued, std::size_t max_queued_per_owner)
    : max_queued_(max_queued), max_queued_per_owner_(max_queued_per_owner) {
    if (threads < 1) {
        throw std::invalid_argument("worker threads must be at least 1, got " +
                                    std::to_string(threads));
    }
    for (int i = 0; i < threads; ++i)
        threads_.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() {
    stop();
}

bool WorkerPool::try_submit(std::function<void()> job, const std::string& owner) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || queued_ >= max_queued_) return false;
        auto& jobs = waiting_[owner];
        // With a queue of 1024 and a share of 8, an owner's ninth waiting job is refused only once
        // 512 jobs wait in all.
        if (max_queued_per_owner_ > 0 && jobs.size() >= max_queued_per_owner_ &&
            queued_ >= max_queued_ / 2) {
            return false;
        }
        if (jobs.empty()) turns_.push_back(owner);
        jobs.push_back(std::move(job));
        ++queued_;
    }
    wake_.notify_one();
    return true;
}

void WorkerPool::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_) {
        if (thread.joinable()) thread.join();
    }
}

void WorkerPool::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !turns_.empty(); });
            // No turns after the wait means the pool is stopping and drained, so a thread leaves
            // only then.
            if (turns_.empty()) return;
            const std::string owner = std::move(turns_.front());
            turns_.pop_front();
            auto found = waiting_.find(owner);
            job = std::move(found->second.front());
            found->second.pop_front();
            --queued_;
            if (found->second.empty()) {
                waiting_.erase(found);
            } else {
                turns_.push_back(owner);
            }
        }
        // Runs without the lock, so other threads can take jobs meanwhile. An exception leaving
        // the job would terminate the process.
        job();
    }
}

}  // namespace server
