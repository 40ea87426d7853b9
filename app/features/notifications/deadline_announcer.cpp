/*
 * Compares the pending tasks with the clock and hands the due ones to the notifier. A task passes
 * through two records: offered_ as soon as it is handed over, and the box once the desktop has
 * taken it.
 */
#include "features/notifications/deadline_announcer.h"

#include "features/notifications/notification_texts.h"

namespace zephron {

DeadlineAnnouncer::DeadlineAnnouncer(const zorv::Box<TagModel>& tags, AnnouncedDeadlines announced,
                                     DesktopNotifier& notifier)
    : tags_(tags, [this] { tasksChanged_ = true; }),
      announced_(std::move(announced)),
      notifier_(notifier) {}

bool DeadlineAnnouncer::isUnannounced(const PendingDeadline& task) const {
    return !offered_.contains({task.taskId, task.deadline}) && !announced_.contains(task);
}

void DeadlineAnnouncer::announceMissed(LocalDateTime now) {
    const std::vector<PendingDeadline> pending = pendingDeadlines(tags_.box());
    announced_.keepOnly(pending);
    std::vector<PendingDeadline> missed;
    for (const PendingDeadline& task : pending) {
        // A deadline exactly at `now` is not missed; announceArrived() takes it.
        if (task.instant < now && isUnannounced(task)) missed.push_back(task);
    }
    if (!missed.empty()) offer(missed, missedNotification(missed));
}

void DeadlineAnnouncer::announceArrived(LocalDateTime now) {
    // With the next arrival at 12:00:00, a check at 11:59:59.5 ends here and the one at 12:00:00
    // reads the tasks.
    if (!tasksChanged_ && (!nextArrival_ || now < *nextArrival_)) return;
    tasksChanged_ = false;
    nextArrival_.reset();
    std::vector<PendingDeadline> arrived;
    for (const PendingDeadline& task : pendingDeadlines(tags_.box())) {
        // Skipped before the times are compared, so a task already handled cannot become the next
        // arrival.
        if (!isUnannounced(task)) continue;
        if (task.announceAt() <= now) {
            arrived.push_back(task);
        } else if (!nextArrival_ || task.announceAt() < *nextArrival_) {
            nextArrival_ = task.announceAt();
        }
    }
    // Beyond a few, deadlines that come together are one notification, not a flood of them.
    if (arrived.size() > kArrivedOneByOne) {
        offer(arrived, arrivedTogetherNotification(arrived));
        return;
    }
    for (const PendingDeadline& task : arrived) offer({task}, arrivedNotification(task));
}

void DeadlineAnnouncer::offer(const std::vector<PendingDeadline>& tasks,
                              const DesktopNotification& notification) {
    // Recorded before the answer comes, or the next check could offer the same task again.
    for (const PendingDeadline& task : tasks) offered_.insert({task.taskId, task.deadline});
    // Holds its own copy of the tasks, as the answer may come after the caller's list is gone.
    notifier_.show(notification, [this, tasks](bool delivered) {
        if (!delivered) return;
        for (const PendingDeadline& task : tasks) announced_.remember(task);
    });
}

}  // namespace zephron
