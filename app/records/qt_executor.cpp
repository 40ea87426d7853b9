/*
 * Queues each task on context_'s thread, even when posted from there.
 */
#include "records/qt_executor.h"

#include <utility>

namespace zephron {

void QtExecutor::post(std::function<void()> task) {
    QMetaObject::invokeMethod(&context_, std::move(task), Qt::QueuedConnection);
}

}  // namespace zephron
