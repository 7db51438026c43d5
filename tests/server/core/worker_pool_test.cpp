#include "server/core/worker_pool.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace server {
namespace {

// A pool of one thread, held by a job until the test lets it go, so that the queue fills as
// the test says; it records the order the queued jobs ran in.
class HeldPool {
  public:
    HeldPool(std::size_t max_queued, std::size_t max_queued_per_owner)
        : gate_(release_.get_future().share()), pool_(1, max_queued, max_queued_per_owner) {
        EXPECT_TRUE(pool_.try_submit([this] {
            started_.set_value();
            gate_.wait();
        }));
        started_.get_future().wait();
    }
    ~HeldPool() { run_all(); }
    HeldPool(const HeldPool&) = delete;
    HeldPool& operator=(const HeldPool&) = delete;

    bool submit(const std::string& name, const std::string& owner) {
        return pool_.try_submit(
            [this, name] {
                std::lock_guard lock(mutex_);
                order_.push_back(name);
            },
            owner);
    }

    // Lets the held job end, runs what is queued and returns the order it ran in.
    std::vector<std::string> run_all() {
        if (!released_) release_.set_value();
        released_ = true;
        pool_.stop();
        return order_;
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> order_;
    std::promise<void> started_;
    std::promise<void> release_;
    bool released_ = false;
    std::shared_future<void> gate_;
    WorkerPool pool_;
};

TEST(WorkerPoolTest, OwnersTakeTurnsAndEachHasABoundedShareOfTheQueue) {
    HeldPool pool(8, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(pool.submit("flood", "10.0.0.1")) << i;
    EXPECT_FALSE(pool.submit("flood", "10.0.0.1")) << "past the address's share";
    EXPECT_TRUE(pool.submit("player", "10.0.0.2"));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pool.submit("other", "10.0.0." + std::to_string(10 + i))) << i;
    EXPECT_FALSE(pool.submit("other", "10.0.0.99")) << "past the whole queue";
    const std::vector<std::string> expected = {"flood", "player", "other", "other",
                                               "other", "flood",  "flood", "flood"};
    EXPECT_EQ(pool.run_all(), expected);
}

TEST(WorkerPoolTest, AnOwnerAloneQueuesPastItsShareWhileHalfTheQueueIsFree) {
    HeldPool pool(12, 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(pool.submit("crowd", "10.0.0.1")) << "nobody else waits: " << i;
    EXPECT_FALSE(pool.submit("crowd", "10.0.0.1")) << "past its share with half the queue taken";
    EXPECT_TRUE(pool.submit("second crowd", "10.0.0.2"));
    EXPECT_TRUE(pool.submit("second crowd", "10.0.0.2"));
    EXPECT_FALSE(pool.submit("second crowd", "10.0.0.2")) << "past its share";
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(pool.submit("player", "10.0.1." + std::to_string(i))) << "within share: " << i;
    EXPECT_FALSE(pool.submit("player", "10.0.2.1")) << "past the whole queue";
    const std::vector<std::string> expected = {"crowd",  "second crowd", "player", "player",
                                               "player", "player",       "crowd",  "second crowd",
                                               "crowd",  "crowd",        "crowd",  "crowd"};
    EXPECT_EQ(pool.run_all(), expected);
}

TEST(WorkerPoolTest, UsableCoresAreThoseTheProcessMayRunOn) {
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    EXPECT_EQ(usable_cores(), CPU_COUNT(&allowed));
    int first = 0;
    while (!CPU_ISSET(first, &allowed))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int cores_on_one = usable_cores();
    ASSERT_EQ(sched_setaffinity(0, sizeof allowed, &allowed), 0);
    EXPECT_EQ(cores_on_one, 1);
}

}  // namespace
}  // namespace server
