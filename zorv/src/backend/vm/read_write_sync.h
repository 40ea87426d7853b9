#pragma once
// Keeps the file operations of one box in issue order. Appends run on the write side; a
// compaction, a load or a close runs exclusively: after everything queued before it and before
// everything queued after it. A failed task does not stop the ones behind it.
//
// Both sides share the store's single FIFO I/O worker, so the ordering itself costs nothing
// here: what the two sides still mean is that neighbouring appends of a box may share one write,
// while an exclusive task never shares anything.

#include <functional>
#include <memory>
#include <utility>

#include "backend/io_worker.h"

namespace zorv {

class BoxFile;

class ReadWriteSync {
  public:
    ReadWriteSync(IoWorker& worker, std::shared_ptr<BoxFile> file)
        : worker_(worker), file_(std::move(file)) {}

    // Appends `frames` to the box file; `written` runs on the owner thread with the outcome.
    void syncWrite(EncodedFrames frames, IoWorker::Written written) {
        worker_.submitAppend(file_, std::move(frames), std::move(written));
    }

    // Runs `task(file)` exclusively on the worker.
    template <class R>
    Future<R> syncReadWrite(std::function<R(BoxFile&)> task) {
        return worker_.call<R>([file = file_, task = std::move(task)] { return task(*file); });
    }

    Executor& owner() const { return worker_.owner(); }
    // The worker-side files, for jobs the store queues on the worker itself.
    const std::shared_ptr<BoxFile>& file() const { return file_; }

  private:
    IoWorker& worker_;
    std::shared_ptr<BoxFile> file_;
};

}  // namespace zorv
