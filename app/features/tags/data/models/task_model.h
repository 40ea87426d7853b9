#pragma once
// One task of a tag. A task is stored only inside its tag's `tasks` list: it has no box and no
// key of its own, and every change to it reaches the file when the tag is saved. A task object
// never changes: a change to the task puts a new object in its place, so that the change
// history's snapshots of the tag share the objects (records/record_snapshots.h), and a tag's
// write copies the bytes of the tasks it wrote before (records/task_list_encoding.h).

#include <zorv/value.h>

#include <optional>
#include <string>
#include <string_view>

#include "records/record_identity.h"

namespace zephron {

class TaskModel : public zorv::Object {
  public:
    // Every field, for making a task from another with some changed.
    struct Fields {
        std::string title;
        std::optional<std::string> deadline;
        std::optional<std::string> description;
        std::string createdAt;
        bool isDone = false;
        std::string uid;
        ChangeTime modifiedAt{};
        std::optional<std::string> repeat;
        std::optional<int> remindBefore;
    };

    TaskModel(std::string title, std::optional<std::string> deadline,
              std::optional<std::string> description, std::string createdAt, bool isDone,
              std::string uid = {}, ChangeTime modifiedAt = {});
    explicit TaskModel(Fields fields);

    // This task's fields, to make the one that takes its place.
    Fields fields() const;

    std::string typeName() const override { return "TaskModel"; }

    // What the application stores for a deadline or description not given.
    static constexpr std::string_view kNone = "none";

    // The deadline and the description as the application reads them: an absent one counts as
    // "none", as if this program had written the record.
    std::string deadlineText() const { return deadline.value_or(std::string(kNone)); }
    std::string descriptionText() const { return description.value_or(std::string(kNone)); }
    bool hasDescription() const { return description && *description != kNone; }

    // The task text as typed; may span lines, never empty.
    const std::string title;
    // "none" or a local "yyyy-MM-dd HH:mm"; "none" once the task is done. The application always
    // stores a text; only records from elsewhere may lack one.
    const std::optional<std::string> deadline;
    // The description as typed, or "none" when none was given.
    const std::optional<std::string> description;
    // Local date-time text of the task's creation.
    const std::string createdAt;
    // True for a task marked done, false for one pending or reopened.
    const bool isDone;
    // The task's identifier (records/record_identity.h), the same for every object that takes
    // its place; empty only in a file written before tasks had one, until it is given one.
    const std::string uid;
    // When the task last changed; the epoch when the file did not say.
    const ChangeTime modifiedAt;
    // How the task repeats: the value of an iCalendar RRULE ("FREQ=MONTHLY;BYMONTHDAY=31"),
    // read by records/recurrence.h; none for a task that does not repeat. A rule the program
    // cannot repeat (one from another program) is kept as it is and never acted on.
    const std::optional<std::string> repeat;
    // How many minutes before its deadline the task is announced; none (or 0) for at the
    // deadline.
    const std::optional<int> remindBefore;
};

}  // namespace zephron
