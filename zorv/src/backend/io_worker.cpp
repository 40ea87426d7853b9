#include "backend/io_worker.h"

#include <chrono>
#include <vector>

#include "backend/vm/box_file.h"

namespace zorv {

namespace {

// A run of appends shares one write up to this many bytes, so that a long queue does not turn
// into one huge buffer.
constexpr std::size_t kMaxSharedWrite = 4u << 20;

// How long the worker lingers for more work after its queue runs empty: far longer than an
// owner takes between two quick writes, far shorter than anything a person notices.
constexpr std::chrono::microseconds kLinger{50};

}  // namespace

IoWorker::IoWorker(Executor& owner) : owner_(owner), thread_([this] { run(); }) {}

IoWorker::~IoWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    unreported_.clear();
}

void IoWorker::stopReporting() {
    std::lock_guard lock(mutex_);
    reporting_ = false;
}

void IoWorker::submitAppend(std::shared_ptr<BoxFile> file, EncodedFrames frames, Written written) {
    Job job;
    job.appendTo = std::move(file);
    job.frames = std::move(frames);
    job.written = std::move(written);
    enqueue(std::move(job));
}

void IoWorker::submit(std::function<void()> work, std::function<void()> done) {
    Job job;
    job.work = std::move(work);
    job.done = std::move(done);
    enqueue(std::move(job));
}

void IoWorker::enqueue(Job job) {
    bool wakeWorker = false;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
        queued_.store(true, std::memory_order_relaxed);
        // Waking costs a system call; a worker that is not waiting will find the job anyway.
        wakeWorker = waiting_;
    }
    if (wakeWorker) wake_.notify_one();
}

void IoWorker::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void IoWorker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (queue_.empty()) {
            busy_ = false;
            idle_.notify_all();
            if (stopping_) return;
            if (lingerForWork(lock)) continue;
            waiting_ = true;
            wake_.wait(lock, [this] { return !queue_.empty() || stopping_; });
            waiting_ = false;
            continue;
        }
        // Everything queued so far, in one go: fewer hand-overs, and neighbouring appends
        // can share a write.
        busy_ = true;
        Jobs jobs;
        jobs.swap(queue_);
        queued_.store(false, std::memory_order_relaxed);
        lock.unlock();
        runAll(jobs);
        report(std::move(jobs));
        lock.lock();
    }
}

bool IoWorker::lingerForWork(std::unique_lock<std::mutex>& lock) {
    const auto until = std::chrono::steady_clock::now() + kLinger;
    lock.unlock();
    bool queued = queued_.load(std::memory_order_relaxed);
    while (!queued && std::chrono::steady_clock::now() < until) {
        // Leaves the processor to the owner when they share one.
        std::this_thread::yield();
        queued = queued_.load(std::memory_order_relaxed);
    }
    lock.lock();
    return queued;
}

void IoWorker::runAll(Jobs& jobs) {
    for (auto job = jobs.begin(); job != jobs.end();) {
        if (job->appendTo) {
            job = runAppends(job, jobs.end());
        } else {
            job->work();
            ++job;
        }
    }
}

IoWorker::Jobs::iterator IoWorker::runAppends(Jobs::iterator first, Jobs::iterator end) {
    sharedWrite_.clear();
    std::size_t bytes = 0;
    auto last = first;
    while (last != end && last->appendTo == first->appendTo &&
           (sharedWrite_.empty() || bytes + last->frames.bytes.size() <= kMaxSharedWrite)) {
        bytes += last->frames.bytes.size();
        sharedWrite_.push_back(&last->frames);
        ++last;
    }
    try {
        first->appendTo->append(sharedWrite_);
    } catch (...) {
        if (sharedWrite_.size() == 1) {
            first->error = std::current_exception();
            return last;
        }
        // The shared write is undone whole; each batch is tried again on its own, in order, so
        // that only the ones that cannot be written fail.
        for (auto job = first; job != last; ++job) {
            const EncodedFrames* batch = &job->frames;
            try {
                first->appendTo->append({&batch, 1});
            } catch (...) {
                job->error = std::current_exception();
            }
        }
    }
    return last;
}

void IoWorker::report(Jobs jobs) {
    {
        std::lock_guard lock(mutex_);
        if (!reporting_) {
            unreported_.push_back(std::move(jobs));
            return;
        }
    }
    owner_.post([jobs = std::move(jobs)] {
        for (const Job& job : jobs) {
            if (job.appendTo) {
                job.written(job.error);
            } else if (job.done) {
                job.done();
            }
        }
    });
}

}  // namespace zorv
