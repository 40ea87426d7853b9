/*
 * Keeps the record of announced deadlines in step with the tasks. An entry counts only while its
 * deadline text equals the task's present one, and entries of tasks no longer pending are removed.
 */
#include "features/notifications/announced_deadlines.h"

#include <zorv/zorv.h>

#include <string>
#include <unordered_set>

#include "records/box_list.h"

namespace zephron {

zorv::Future<zorv::Box<zorv::Value>> AnnouncedDeadlines::open() {
    return zorv::Zorv().openBox<zorv::Value>(std::string(kAnnouncedDeadlinesBox));
}

bool AnnouncedDeadlines::contains(const PendingDeadline& task) const {
    // Older entries lie under the legacy id, so both are tried; an entry of another shape counts
    // as not announced.
    for (const std::string& id : {task.taskId, task.legacyId}) {
        const zorv::Value entry = box_.get(id);
        if (entry.kind() == zorv::ValueKind::StringList && entry.asStringList().size() == 2 &&
            entry.asStringList()[1] == task.deadline) {
            return true;
        }
    }
    return false;
}

void AnnouncedDeadlines::remember(const PendingDeadline& task) {
    box_.put(task.taskId, zorv::StringList{task.taskId, task.deadline});
}

void AnnouncedDeadlines::keepOnly(const std::vector<PendingDeadline>& pending) {
    std::unordered_set<std::string> waiting;
    for (const PendingDeadline& task : pending) {
        waiting.insert(task.taskId);
        // Without the legacy id, an older entry would be removed as gone and its task announced
        // again.
        waiting.insert(task.legacyId);
    }
    std::vector<zorv::Key> gone;
    for (const zorv::Value& entry : box_.values()) {
        const bool readable =
            entry.kind() == zorv::ValueKind::StringList && entry.asStringList().size() == 2;
        // The key to delete comes from the entry itself, so an unreadable entry is left in place.
        if (readable && !waiting.contains(entry.asStringList()[0])) {
            gone.emplace_back(entry.asStringList()[0]);
        }
    }
    if (!gone.empty()) box_.deleteAll(std::move(gone));
}

}  // namespace zephron
