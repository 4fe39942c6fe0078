/*
 * Checks a queue that runs posted jobs on a thread of its own: their order, what the queue's end
 * does to them and what the backlog reports. Jobs go in as packaged tasks, so a test takes a
 * task's future first and then moves the task into the queue. Promises hold a job at a known point
 * while the test looks at the queue.
 */
#include "platform/WorkQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace quarlen {
namespace {

std::packaged_task<void()> job(std::function<void()> work) {
    return std::packaged_task<void()>(std::move(work));
}

// Jobs run one after the other, in the order posted, on one thread that is not the caller's.
TEST(WorkQueue, RunsJobsInOrderOnItsOwnThread) {
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::future<void> last;
    {
        WorkQueue queue;
        for (int i = 0; i < 5; ++i) {
            std::packaged_task<void()> task = job([&, i] {
                const std::lock_guard<std::mutex> lock(mutex);
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
            last = task.get_future();
            queue.post(std::move(task));
        }
        // The jobs run in order, so the last one's end implies the others' end; without this wait
        // the queue's end could drop jobs not yet begun.
        last.wait();
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_EQ(threads.size(), 5U);
    for (const std::thread::id& id : threads) {
        EXPECT_EQ(id, threads.front());
    }
    EXPECT_NE(threads.front(), std::this_thread::get_id());
}

// The queue's end waits for the job under way and drops the ones not begun.
TEST(WorkQueue, EndFinishesTheRunningJobAndDropsTheRest) {
    std::promise<void> started;
    std::promise<void> go;
    std::shared_future<void> released = go.get_future().share();
    bool finished = false;
    std::future<void> dropped;
    auto queue = std::make_unique<WorkQueue>();
    queue->post(job([&] {
        started.set_value();
        released.wait();
        finished = true;
    }));
    std::packaged_task<void()> second = job([] {});
    dropped = second.get_future();
    queue->post(std::move(second));
    // The first job must have begun before the queue ends, or it could be dropped like the second.
    started.get_future().wait();
    // The reset blocks until the running job returns, and that job waits for go, so another thread
    // has to set it.
    std::thread release([&go] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        go.set_value();
    });
    queue.reset();
    release.join();
    EXPECT_TRUE(finished);
    // Destroying a task that has not run breaks its promise, which the future reports by throwing.
    EXPECT_THROW(dropped.get(), std::future_error);
}

// The backlog counts the jobs waiting and the one under way, and nothing once all have run.
TEST(WorkQueue, BacklogCountsWaitingAndRunningJobs) {
    WorkQueue queue;
    EXPECT_EQ(queue.backlog(), 0U);
    std::promise<void> go;
    std::shared_future<void> released = go.get_future().share();
    std::promise<void> started;
    std::packaged_task<void()> first = job([&started, released] {
        started.set_value();
        released.wait();
    });
    std::packaged_task<void()> second = job([] {});
    std::future<void> second_done = second.get_future();
    queue.post(std::move(first));
    queue.post(std::move(second));
    started.get_future().wait();
    EXPECT_EQ(queue.backlog(), 2U);
    go.set_value();
    second_done.wait();
    // The second future can be ready before the worker has lowered its count, so the backlog is
    // polled.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (queue.backlog() != 0 && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::yield();
    }
    EXPECT_EQ(queue.backlog(), 0U);
}

}  // namespace
}  // namespace quarlen
