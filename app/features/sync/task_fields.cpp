/*
 * Converts a task between the record's form, the server's VTODO form and the TaskFields that sync
 * compares. Both fieldsOf() overloads bring equivalent values to one spelling, such as none for an
 * empty description, because a mere difference in form would otherwise count as a change. itemOf()
 * and modelFieldsOf() go the other way.
 */
#include "features/sync/task_fields.h"

#include "records/deadline_rules.h"

namespace zephron::sync {
namespace {

// The length of "yyyy-MM-dd HH:mm".
constexpr std::size_t kMinuteTextLength = 16;

// A record's optional text with "none" and empty both read as absent.
std::optional<std::string> unlessNone(const std::optional<std::string>& text) {
    if (!text || text->empty() || *text == TaskModel::kNone) return std::nullopt;
    return text;
}

}  // namespace

TaskFields fieldsOf(const TaskModel& task) {
    TaskFields fields;
    fields.title = task.title;
    fields.description = unlessNone(task.description);
    fields.done = task.isDone;
    if (!task.isDone) {
        // A deadline text that deadlineInstant() can't read counts as no deadline, so itemOf() is
        // not handed it later.
        if (const std::optional<std::string> deadline = unlessNone(task.deadline);
            deadline && deadlineInstant(*deadline)) {
            fields.deadline = deadline;
        }
    }
    fields.repeat = task.repeat;
    fields.remindBefore = task.remindBefore;
    return fields;
}

TaskFields fieldsOf(const TaskItem& item) {
    TaskFields fields;
    fields.title = item.summary.empty() ? std::string("Untitled") : item.summary;
    fields.description = unlessNone(item.description);
    fields.done = item.completed;
    // Seconds would make the deadline differ from a record's minute text, so 09:30:45 becomes
    // 09:30.
    if (item.due && !item.completed) {
        fields.deadline = localDateTimeText(*item.due).substr(0, kMinuteTextLength);
    }
    fields.repeat = item.rrule;
    fields.remindBefore = item.reminderMinutesBefore;
    return fields;
}

TaskItem itemOf(const std::string& uid, const TaskFields& fields) {
    TaskItem item;
    item.uid = uid;
    item.summary = fields.title;
    item.description = fields.description;
    if (fields.deadline) item.due = deadlineInstant(*fields.deadline);
    item.completed = fields.done;
    item.rrule = fields.repeat;
    item.reminderMinutesBefore = fields.remindBefore;
    return item;
}

// `base` is a copy, so whatever is not assigned here passes through to the result as the caller
// gave it.
TaskModel::Fields modelFieldsOf(const TaskFields& fields, TaskModel::Fields base) {
    base.title = fields.title;
    base.description = fields.description.value_or(std::string(TaskModel::kNone));
    base.deadline = fields.deadline.value_or(std::string(TaskModel::kNone));
    base.isDone = fields.done;
    base.repeat = fields.repeat;
    base.remindBefore = fields.remindBefore;
    return base;
}

}  // namespace zephron::sync
