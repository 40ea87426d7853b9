#pragma once
// The tasks that still wait for their deadline, as the deadline notifications see them. Tasks
// have no key of their own: a task is told apart by its tag's key and its creation time.

#include <zorv/box.h>

#include <string>
#include <vector>

#include "features/tags/data/models/tags_model.h"
#include "records/local_time.h"

namespace zephron {

struct PendingDeadline {
    // "{tag key} {task createdAt}".
    std::string taskId;
    // The deadline text, "yyyy-MM-dd HH:mm".
    std::string deadline;
    // Second 0 of the deadline's minute, local time.
    LocalDateTime instant;
    std::string title;
    std::string tagName;
};

// Every task of `tags` that is not done and has a deadline, in the box's order and each tag's.
std::vector<PendingDeadline> pendingDeadlines(const zorv::Box<TagModel>& tags);

}  // namespace zephron
