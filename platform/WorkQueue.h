#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <future>
#include <mutex>

namespace quarlen {

// One thread that runs jobs one after the other, in the order they were posted: work for a second
// core that should not crowd the first with several threads at once. The thread starts with the
// first job; the queue's end waits for the job under way and drops those not begun. It is an SDL
// thread, so that what SDL keeps per thread (the text of its last error) goes when it ends.
class WorkQueue {
  public:
    WorkQueue() = default;
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;
    WorkQueue(WorkQueue&&) = delete;
    WorkQueue& operator=(WorkQueue&&) = delete;
    ~WorkQueue();

    // Runs `job` on the queue's thread after the jobs posted before it. Throws GameError when the
    // thread cannot be started.
    void post(std::packaged_task<void()> job);
    // Jobs posted and not yet finished, the one under way included.
    std::size_t backlog();

  private:
    static int SDLCALL run_thread(void* queue);
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<void()>> jobs_;
    // Whether a job is under way on the thread.
    bool running_ = false;
    bool stopping_ = false;
    SDL_Thread* thread_ = nullptr;
};

}  // namespace quarlen
