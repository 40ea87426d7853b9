#pragma once
// The store's owner-thread executor over Qt's event loop: posted callbacks run on the thread
// that made the executor (the GUI thread), later, in posting order. Posting is thread-safe, so
// the store's file worker hands its completions over through it.

#include <zorv/executor.h>

#include <QObject>

namespace zephron {

class QtExecutor final : public zorv::Executor {
  public:
    QtExecutor() = default;
    QtExecutor(const QtExecutor&) = delete;
    QtExecutor& operator=(const QtExecutor&) = delete;

    void post(std::function<void()> task) override;

  private:
    // Lives on the owner thread; callbacks still queued when it goes are dropped with it.
    QObject context_;
};

}  // namespace zephron
