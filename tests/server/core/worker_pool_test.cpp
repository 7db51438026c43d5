#include "server/core/worker_pool.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace server {
namespace {

TEST(WorkerPoolTest, OwnersTakeTurnsAndEachHasABoundedShareOfTheQueue) {
    WorkerPool pool(1, 10, 4);
    std::promise<void> started;
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    std::mutex mutex;
    std::vector<std::string> order;
    auto job = [&](const std::string& owner) {
        return [&, owner] {
            std::lock_guard lock(mutex);
            order.push_back(owner);
        };
    };
    // The only thread waits while the queue fills.
    ASSERT_TRUE(pool.try_submit([&] {
        started.set_value();
        gate.wait();
    }));
    started.get_future().wait();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(pool.try_submit(job("flood"), "10.0.0.1")) << i;
    EXPECT_FALSE(pool.try_submit(job("flood"), "10.0.0.1")) << "past the address's share";
    EXPECT_TRUE(pool.try_submit(job("player"), "10.0.0.2"));
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(pool.try_submit(job("other"), "10.0.0." + std::to_string(10 + i))) << i;
    EXPECT_FALSE(pool.try_submit(job("other"), "10.0.0.99")) << "past the whole queue";
    release.set_value();
    pool.stop();
    const std::vector<std::string> expected = {"flood", "player", "other", "other", "other",
                                               "other", "other",  "flood", "flood", "flood"};
    EXPECT_EQ(order, expected);
}

}  // namespace
}  // namespace server
