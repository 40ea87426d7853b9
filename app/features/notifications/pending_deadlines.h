#pragma once
// The tasks that still wait for their deadline, as the deadline notifications see them: each
// told apart by its identifier, and announced at its deadline or the reminder before it.

#include <zorv/box.h>

#include <string>
#include <vector>

#include "features/tags/data/models/tags_model.h"
#include "records/local_time.h"

namespace zephron {

struct PendingDeadline {
    // The task's identifier.
    std::string taskId;
    // "{tag key} {task createdAt}", by which tasks were told apart before they had identifiers:
    // what was announced under it then counts as announced.
    std::string legacyId;
    // The deadline text, "yyyy-MM-dd HH:mm".
    std::string deadline;
    // Second 0 of the deadline's minute, local time.
    LocalDateTime instant;
    std::string title;
    std::string tagName;
    // Minutes before the deadline the task is announced; 0 for at the deadline.
    int remindBefore = 0;

    // When the task is announced.
    LocalDateTime announceAt() const { return instant - std::chrono::minutes(remindBefore); }
};

// Every task of `tags` that is not done and has a deadline, in the box's order and each tag's.
std::vector<PendingDeadline> pendingDeadlines(const zorv::Box<TagModel>& tags);

}  // namespace zephron
