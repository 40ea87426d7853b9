#include "features/home/ui/notifications.h"

#include "records/deadline_rules.h"

namespace zephron {
namespace {

// Where the time starts in "yyyy-MM-dd HH:mm".
constexpr std::size_t kTimeStart = 11;

}  // namespace

std::vector<Notification> notificationsFor(const std::vector<std::shared_ptr<TagModel>>& tags,
                                           LocalDateTime now) {
    std::vector<Notification> entries;
    for (const auto& tag : tags) {
        for (const auto& task : tag->tasks) {
            if (!task->deadline) continue;
            switch (deadlineRow(*task->deadline, now)) {
                case DeadlineRow::Expired:
                    entries.push_back({NotificationKind::Expired, *task->deadline, tag});
                    break;
                case DeadlineRow::DueToday:
                    entries.push_back({NotificationKind::DueToday, *task->deadline, tag});
                    break;
                case DeadlineRow::None:
                    break;
            }
        }
    }
    return entries;
}

const char* notificationLabel(NotificationKind kind) {
    return kind == NotificationKind::DueToday ? "dealine today" : "task expired";
}

std::string notificationDeadlineText(const Notification& notification) {
    if (notification.kind == NotificationKind::Expired) return notification.deadline;
    return notification.deadline.size() > kTimeStart ? notification.deadline.substr(kTimeStart)
                                                     : std::string();
}

}  // namespace zephron
