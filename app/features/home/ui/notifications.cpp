#include "features/home/ui/notifications.h"

#include <algorithm>

#include "records/deadline_rules.h"

namespace zephron {
namespace {

// Where the time starts in "yyyy-MM-dd HH:mm".
constexpr std::size_t kTimeStart = 11;

}  // namespace

namespace {

// The entry of a task whose deadline text is `deadline` and names `instant`; a text that names an
// instant has exactly the length an entry holds.
std::optional<Notification> notificationAt(std::string_view deadline, LocalDateTime instant,
                                           const std::shared_ptr<TagModel>& tag,
                                           LocalDateTime now) {
    NotificationKind kind{};
    switch (deadlineRowAt(instant, now)) {
        case DeadlineRow::Expired:
            kind = NotificationKind::Expired;
            break;
        case DeadlineRow::DueToday:
            kind = NotificationKind::DueToday;
            break;
        case DeadlineRow::None:
            return std::nullopt;
    }
    Notification entry{kind, {}, tag};
    std::copy_n(deadline.begin(), std::min(deadline.size(), entry.deadlineChars.size()),
                entry.deadlineChars.begin());
    return entry;
}

}  // namespace

std::optional<Notification> notificationOf(const TaskModel& task,
                                           const std::shared_ptr<TagModel>& tag,
                                           LocalDateTime now) {
    if (!task.deadline) return std::nullopt;
    const auto instant = deadlineInstant(*task.deadline);
    return instant ? notificationAt(*task.deadline, *instant, tag, now) : std::nullopt;
}

std::vector<Notification> notificationsFor(const std::vector<std::shared_ptr<TagModel>>& tags,
                                           LocalDateTime now) {
    std::vector<Notification> entries;
    for (const auto& tag : tags) {
        for (const auto& task : tag->tasks) {
            if (auto entry = notificationOf(*task, tag, now)) entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

void NotificationScan::restart(LocalDateTime now) {
    now_ = now;
    tag_ = 0;
    task_ = 0;
    complete_ = false;
    earliestAhead_.reset();
    entries_.clear();
}

bool NotificationScan::scan(const zorv::Box<TagModel>& tags, std::size_t wanted,
                            std::size_t budget) {
    std::size_t looked = 0;
    const std::size_t tagCount = tags.length();
    while (!complete_ && (entries_.size() < wanted || looked < budget)) {
        if (tag_ >= tagCount) {
            complete_ = true;
            break;
        }
        const std::shared_ptr<TagModel> tag = tags.getAt(tag_);
        const auto& tasks = tag->tasks;
        for (; task_ < tasks.size() && (entries_.size() < wanted || looked < budget); ++task_) {
            ++looked;
            const TaskModel& task = *tasks[task_];
            if (!task.deadline) continue;
            const auto instant = deadlineInstant(*task.deadline);
            if (!instant) continue;
            if (auto entry = notificationAt(*task.deadline, *instant, tag, now_)) {
                entries_.push_back(std::move(*entry));
            }
            if (*instant >= now_ && (!earliestAhead_ || *instant < *earliestAhead_)) {
                earliestAhead_ = instant;
            }
        }
        if (task_ >= tasks.size()) {
            ++tag_;
            task_ = 0;
        }
    }
    return complete_;
}

LocalDateTime NotificationScan::nextChange() const {
    using namespace std::chrono;
    const LocalDateTime midnight = floor<days>(now_) + days{1};
    return earliestAhead_ && *earliestAhead_ < midnight ? *earliestAhead_ : midnight;
}

const char* notificationLabel(NotificationKind kind) {
    return kind == NotificationKind::DueToday ? "dealine today" : "task expired";
}

std::string_view notificationDeadlineText(const Notification& notification) {
    const std::string_view deadline = notification.deadline();
    return notification.kind == NotificationKind::Expired ? deadline : deadline.substr(kTimeStart);
}

}  // namespace zephron
