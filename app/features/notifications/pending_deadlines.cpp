/*
 * Flattens the tasks of the tags in a box into a list of values that hold no pointer back to the
 * models, leaving out a task whose deadline text gives no instant.
 */
#include "features/notifications/pending_deadlines.h"

#include <algorithm>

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
            std::string legacyId = tagKey + ' ' + task->createdAt;
            // A task without a uid goes by its legacy id, so both fields then hold the same text.
            std::string id = task->uid.empty() ? legacyId : task->uid;
            // A missing or negative reminder becomes 0, so no task is announced after its
            // deadline.
            pending.push_back({std::move(id), std::move(legacyId), *task->deadline, *instant,
                               task->title, tag->tagName,
                               std::max(0, task->remindBefore.value_or(0))});
        }
    }
    return pending;
}

}  // namespace zephron
