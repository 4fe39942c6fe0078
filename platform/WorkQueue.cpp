/*
 * Callers push jobs under a mutex and one lazily started thread takes them from the front, running
 * each with the mutex released.
 */
#include "platform/WorkQueue.h"

#include "platform/GameError.h"

#include <utility>

namespace quarlen {

WorkQueue::~WorkQueue() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // A dropped job's future reports a broken promise instead of waiting forever.
        jobs_.clear();
    }
    wake_.notify_one();
    // Joined after the lock is released, since the thread needs the mutex to finish.
    if (thread_ != nullptr) {
        SDL_WaitThread(thread_, nullptr);
    }
}

void WorkQueue::post(std::packaged_task<void()> job) {
    if (thread_ == nullptr) {
        thread_ = SDL_CreateThread(run_thread, "quarlen-work", this);
        if (thread_ == nullptr) {
            throw sdl_failure("cannot start a worker thread", "");
        }
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

std::size_t WorkQueue::backlog() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return jobs_.size() + (running_ ? 1 : 0);
}

int SDLCALL WorkQueue::run_thread(void* queue) {
    static_cast<WorkQueue*>(queue)->run();
    return 0;
}

void WorkQueue::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) {
            return;
        }
        std::packaged_task<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set under the same lock as the pop, so backlog() never misses a job: two posted, one
        // taken, gives 1 + 1.
        running_ = true;
        lock.unlock();
        // An exception from the job lands in its future, not in this loop.
        job();
        lock.lock();
        running_ = false;
    }
}

}  // namespace quarlen
