#pragma once
// What the deadline notifications say.

#include <cstddef>
#include <vector>

#include "features/notifications/desktop_notifier.h"
#include "features/notifications/pending_deadlines.h"

namespace zephron {

// A task's deadline, or its reminder before it, has come: the task's first line, its tag and its
// deadline.
DesktopNotification arrivedNotification(const PendingDeadline& task);

// More deadlines than the desktop should show one by one came at once: how many, and the first few
// of them, each with its tag. `arrived` holds more than one.
DesktopNotification arrivedTogetherNotification(const std::vector<PendingDeadline>& arrived);

// How many deadlines arriving at once are still told one notification each.
inline constexpr std::size_t kArrivedOneByOne = 3;

// Deadlines that passed without a notification (while the program was closed, or while it ran
// with no notification service to take one): how many, and the first few of them, each with its
// tag and deadline. `missed` is not empty.
DesktopNotification missedNotification(const std::vector<PendingDeadline>& missed);

}  // namespace zephron
