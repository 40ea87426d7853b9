#pragma once
// The home page's notification list: one entry for every task whose deadline has passed or falls
// later today, for each tag in box order and each task in its list order, without sorting.

#include <memory>
#include <string>
#include <vector>

#include "features/tags/data/models/tags_model.h"
#include "records/local_time.h"

namespace zephron {

enum class NotificationKind { DueToday, Expired };

struct Notification {
    NotificationKind kind;
    // The task's deadline text, "yyyy-MM-dd HH:mm".
    std::string deadline;
    // The task's tag, which a click on the entry opens.
    std::shared_ptr<TagModel> tag;

    friend bool operator==(const Notification&, const Notification&) = default;
};

std::vector<Notification> notificationsFor(const std::vector<std::shared_ptr<TagModel>>& tags,
                                           LocalDateTime now);

// "dealine today" or "task expired".
const char* notificationLabel(NotificationKind kind);
// What a wide window shows of the deadline: the time "HH:mm" of a due-today entry, the whole
// deadline of an expired one.
std::string notificationDeadlineText(const Notification& notification);

}  // namespace zephron
