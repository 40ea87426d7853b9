#pragma once
// The store's one background thread for file work. Jobs run strictly in the order they were
// queued, which is what keeps every box's file operations in issue order; each job's completion
// is posted to the owner thread. Jobs carry bytes, offsets and worker-side file state only: the
// worker never touches a box, keystore, frame or record.
//
// One worker serves every box of a store: the boxes of this system are few and small, a single
// queue gives one total order for flush() and waitUntilIdle(), and no box's work can overtake
// another's.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "backend/encoded_frames.h"
#include "zorv/executor.h"
#include "zorv/future.h"

namespace zorv {

class BoxFile;

class IoWorker {
  public:
    using Written = std::function<void(std::exception_ptr)>;

    explicit IoWorker(Executor& owner);
    // Runs every job still queued, then stops the thread.
    ~IoWorker();
    IoWorker(const IoWorker&) = delete;
    IoWorker& operator=(const IoWorker&) = delete;

    Executor& owner() const { return owner_; }

    // Queues an append of `frames` to `file`. Appends to one file that follow each other in the
    // queue may be written with one write; each still gets its own outcome in its `written` call,
    // in order, on the owner thread (null on success, else its error): when a shared write fails,
    // its batches are written again one by one, and only those that fail then fail.
    void submitAppend(std::shared_ptr<BoxFile> file, EncodedFrames frames, Written written);

    // Queues `work` to run alone on the worker; `done` (if any) then runs on the owner thread.
    // `work` must not throw.
    void submit(std::function<void()> work, std::function<void()> done);

    // Runs `work` on the worker in queue order; its result or exception settles the future on
    // the owner thread.
    template <class R>
    Future<R> call(std::function<R()> work) {
        auto outcome = std::make_shared<Outcome<R>>();
        Promise<R> promise(owner_);
        Future<R> result = promise.future();
        submit(
            [outcome, work = std::move(work)] {
                try {
                    if constexpr (std::is_void_v<R>) {
                        work();
                        outcome->value.emplace();
                    } else {
                        outcome->value.emplace(work());
                    }
                } catch (...) {
                    outcome->error = std::current_exception();
                }
            },
            [outcome, promise]() mutable {
                if (outcome->error) {
                    promise.setError(outcome->error);
                } else if constexpr (std::is_void_v<R>) {
                    promise.setValue();
                } else {
                    promise.setValue(std::move(*outcome->value));
                }
            });
        return result;
    }

    // From now on completions are not posted but dropped on the destroying thread: the store is
    // going away, and its owner's executor may already be gone (at process exit, for instance).
    void stopReporting();

    // Blocks until every job queued so far has run; their completions are posted but not yet
    // run. Never needs the owner thread, so the owner may call it (at exit, for instance).
    void waitUntilIdle();

  private:
    template <class R>
    struct Outcome {
        std::optional<detail::Stored<R>> value;
        std::exception_ptr error;
    };

    struct Job {
        std::shared_ptr<BoxFile> appendTo;  // set for appends
        EncodedFrames frames;
        Written written;
        std::exception_ptr error;    // the append's outcome
        std::function<void()> work;  // set for exclusive jobs
        std::function<void()> done;
    };
    // A vector rather than a deque: a batch is usually a job or two, and a fresh deque costs
    // two allocations before its first job.
    using Jobs = std::vector<Job>;

    void enqueue(Job job);
    void run();
    // Runs every job of `jobs` in order; appends to one file that follow each other share a
    // write.
    void runAll(Jobs& jobs);
    // With the queue empty, stays awake a little while for the next job before going to sleep:
    // an owner that writes in quick succession (one put per event) then hands each job over
    // without waking the worker, a system call and mostly a switch of threads per write.
    // Releases `lock` meanwhile; true when a job has come.
    bool lingerForWork(std::unique_lock<std::mutex>& lock);
    // Writes the appends from `first` on that go to the same file; returns the end of the run.
    Jobs::iterator runAppends(Jobs::iterator first, Jobs::iterator end);
    // Hands the jobs back to the owner thread, which frees what it allocated and hears each
    // outcome in queue order.
    void report(Jobs jobs);

    Executor& owner_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    Jobs queue_;
    bool busy_ = false;
    bool waiting_ = false;
    // Whether queue_ holds jobs, for the worker to look at without the lock while it lingers.
    std::atomic<bool> queued_ = false;
    bool stopping_ = false;
    bool reporting_ = true;
    std::vector<Jobs> unreported_;
    std::vector<const EncodedFrames*> sharedWrite_;  // worker only: the batches of one write
    std::thread thread_;
};

}  // namespace zorv
