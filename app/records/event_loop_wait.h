#pragma once
// Waiting for a store future on the Qt event loop, for code that runs outside the event loop's
// own dispatch (tools, tests, benchmarks): events keep being processed meanwhile, so the store's
// completions, posted through the QtExecutor, arrive.

#include <zorv/future.h>

#include <QCoreApplication>
#include <QEventLoop>

namespace zephron {

// Processes events until `future` settles; returns its result or rethrows its error.
template <class T>
decltype(auto) waitOnEventLoop(const zorv::Future<T>& future) {
    while (!future.isReady()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return future.get();
}

}  // namespace zephron
