/*
 * Runs posted tasks on the thread that calls runUntilIdle or runUntil, taking them in posting
 * order. The mutex guards the queue and is released while a task or `done` runs, so both may post.
 */
#include "zorv/executor.h"

namespace zorv {

void RunLoop::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
}

bool RunLoop::runOne(std::unique_lock<std::mutex>& lock) {
    if (queue_.empty()) return false;
    auto task = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    task();
    lock.lock();
    return true;
}

std::size_t RunLoop::runUntilIdle() {
    std::unique_lock lock(mutex_);
    std::size_t count = 0;
    while (runOne(lock)) ++count;
    return count;
}

void RunLoop::runUntil(const std::function<bool()>& done) {
    std::unique_lock lock(mutex_);
    for (;;) {
        lock.unlock();
        const bool finished = done();
        lock.lock();
        if (finished) return;
        // Only a queued task ends this wait, so a change to `done` made elsewhere needs a post
        // after it.
        if (!runOne(lock)) wake_.wait(lock, [this] { return !queue_.empty(); });
    }
}

}  // namespace zorv
