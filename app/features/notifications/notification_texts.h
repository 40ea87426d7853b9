#pragma once
// What the deadline notifications say.

#include <vector>

#include "features/notifications/desktop_notifier.h"
#include "features/notifications/pending_deadlines.h"

namespace zephron {

// A task's deadline has come: the task's first line, and its tag.
DesktopNotification arrivedNotification(const PendingDeadline& task);

// Deadlines that passed without a notification (while the program was closed, or while it ran
// with no notification service to take one): how many, and the first few of them, each with its
// tag and deadline. `missed` is not empty.
DesktopNotification missedNotification(const std::vector<PendingDeadline>& missed);

}  // namespace zephron
