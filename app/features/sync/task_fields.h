#pragma once
// The fields of a task that sync keeps in step, in one plain value that the records, the server's
// VTODOs and the last synced copies all convert to, so that the three are compared field by field.

#include <optional>
#include <string>

#include "features/sync/ical_tasks.h"
#include "features/tags/data/models/task_model.h"

namespace zephron::sync {

struct TaskFields {
    std::string title;
    // None for a task without one (a record's "none").
    std::optional<std::string> description;
    // A local "yyyy-MM-dd HH:mm", as records keep it; none for no deadline, and always none for a
    // done task, whose deadline the program clears.
    std::optional<std::string> deadline;
    bool done = false;
    std::optional<std::string> repeat;
    std::optional<int> remindBefore;

    bool operator==(const TaskFields&) const = default;
};

// The fields of a stored task.
TaskFields fieldsOf(const TaskModel& task);

// The fields of a VTODO as read from the server: the deadline cut to the minute, a done task's
// deadline dropped, an empty title read as "Untitled" (a task always has one).
TaskFields fieldsOf(const TaskItem& item);

// `fields` as a VTODO with the task's identifier; the times (created, lastModified, completedAt)
// are the caller's to set.
TaskItem itemOf(const std::string& uid, const TaskFields& fields);

// `base` (the task's other fields: identifier, creation, change time) with `fields`, as a
// record holds them: "none" for no deadline or description.
TaskModel::Fields modelFieldsOf(const TaskFields& fields, TaskModel::Fields base);

}  // namespace zephron::sync
