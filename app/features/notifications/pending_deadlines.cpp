#include "features/notifications/pending_deadlines.h"

#include "records/deadline_rules.h"

namespace zephron {

std::vector<PendingDeadline> pendingDeadlines(const zorv::Box<TagModel>& tags) {
    std::vector<PendingDeadline> pending;
    for (const std::shared_ptr<TagModel>& tag : tags.values()) {
        const std::string tagKey = tag->key() ? tag->key()->toString() : std::string();
        for (const std::shared_ptr<TaskModel>& task : tag->tasks) {
            if (task->isDone || !task->deadline) continue;
            const auto instant = deadlineInstant(*task->deadline);
            if (!instant) continue;
            pending.push_back({tagKey + ' ' + task->createdAt, *task->deadline, *instant,
                               task->title, tag->tagName});
        }
    }
    return pending;
}

}  // namespace zephron
