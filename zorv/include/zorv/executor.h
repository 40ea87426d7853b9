#pragma once
// The seam through which the store reaches its owner thread. Every box, keystore, frame, record
// and subscription belongs to one owner thread; other threads (the file worker) only ever post
// callbacks to it. The app implements Executor over Qt's event loop; tests and tools use RunLoop.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace zorv {

class Executor {
  public:
    virtual ~Executor() = default;
    // Runs `task` later on the owner thread, after the current call has returned. Thread-safe.
    virtual void post(std::function<void()> task) = 0;
};

// A minimal owner-thread loop: tasks run in posting order when the owner pumps the loop.
class RunLoop final : public Executor {
  public:
    void post(std::function<void()> task) override;

    // Runs queued tasks (including those they post) until the queue is empty. Returns the count.
    std::size_t runUntilIdle();

    // Pumps the loop until `done()` holds, blocking (never sleeping blindly) while the queue is
    // empty, so that completions posted from other threads wake it.
    void runUntil(const std::function<bool()>& done);

  private:
    bool runOne(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace zorv
