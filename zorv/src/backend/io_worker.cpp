#include "backend/io_worker.h"

#include <vector>

#include "backend/vm/box_file.h"

namespace zorv {

namespace {

// A run of appends shares one write up to this many bytes, so that a long queue does not turn
// into one huge buffer.
constexpr std::size_t kMaxSharedWrite = 4u << 20;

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

void IoWorker::report(std::function<void()> completion) {
    {
        std::lock_guard lock(mutex_);
        if (!reporting_) {
            unreported_.push_back(std::move(completion));
            return;
        }
    }
    owner_.post(std::move(completion));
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
            waiting_ = true;
            wake_.wait(lock, [this] { return !queue_.empty() || stopping_; });
            waiting_ = false;
            continue;
        }
        busy_ = true;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        if (job.appendTo) {
            std::deque<Job> appends = takeAppendRun(std::move(job));
            lock.unlock();
            runAppends(std::move(appends));
        } else {
            lock.unlock();
            runExclusive(std::move(job));
        }
        lock.lock();
    }
}

std::deque<IoWorker::Job> IoWorker::takeAppendRun(Job first) {
    std::deque<Job> appends;
    std::size_t bytes = first.frames.bytes.size();
    appends.push_back(std::move(first));
    while (!queue_.empty() && queue_.front().appendTo == appends.front().appendTo &&
           bytes + queue_.front().frames.bytes.size() <= kMaxSharedWrite) {
        bytes += queue_.front().frames.bytes.size();
        appends.push_back(std::move(queue_.front()));
        queue_.pop_front();
    }
    return appends;
}

void IoWorker::runAppends(std::deque<Job> appends) {
    std::vector<const EncodedFrames*> batches;
    batches.reserve(appends.size());
    for (const Job& job : appends) batches.push_back(&job.frames);
    std::exception_ptr error;
    try {
        appends.front().appendTo->append(batches);
    } catch (...) {
        error = std::current_exception();
    }
    std::vector<Written> callbacks;
    callbacks.reserve(appends.size());
    for (Job& job : appends) callbacks.push_back(std::exchange(job.written, nullptr));
    appends.clear();
    report([callbacks = std::move(callbacks), error] {
        for (const Written& written : callbacks) written(error);
    });
}

void IoWorker::runExclusive(Job job) {
    job.work();
    job.work = nullptr;
    if (job.done) report(std::exchange(job.done, nullptr));
}

}  // namespace zorv
