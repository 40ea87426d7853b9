#pragma once
// The changes of tags and their tasks, with their rules, in one place: the tag editor calls them
// for the user, sync for the server. Each call is one change (records/recorded_change.h): the
// user's go on the undo history once each, with the words the user is told of them; all are
// told on the change stream. None waits for the disk, and none reads a clock or a random source:
// the moment, the new identifiers and the new tag's alien are given.
//
// A task never changes once it is in its tag: a change puts a new task object, with the same
// identifier, in its place (features/tags/data/models/task_model.h).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "features/tags/data/models/tags_model.h"
#include "records/change_context.h"

namespace zephron {

// What the user is to fix when an operation is refused.
enum class TagRefusal {
    NoName,               // "save" without a name
    NoNameYet,            // "add" before the tag has a name
    NoTask,               // "add" without a task
    DeadlinePassed,       // a new deadline that has passed already
    RepeatNeedsDeadline,  // a repeat chosen for a task without a deadline
};

// A deadline as the form picks it: a date "yyyy-MM-dd", a time "HH:mm", either or neither.
struct PickedDeadline {
    std::optional<std::string> date;
    std::optional<std::string> time;
};

// A date picked without a time means the end of that day.
inline constexpr std::string_view kEndOfDay = "23:59";

// The deadline text a pick makes at `now`: "none" for neither, the end of the day for a date
// alone, today's date for a time alone.
std::string deadlineOf(const PickedDeadline& picked, LocalDateTime now);

struct NewTask {
    std::string title;
    PickedDeadline deadline;
    // Empty for none.
    std::string description;
    // The RRULE value the task repeats by (records/recurrence.h); none for no repeat.
    std::optional<std::string> repeat;
    // Minutes before the deadline the task is announced; none for at the deadline.
    std::optional<int> remindBefore;
};

struct TagOutcome {
    // The tag the operation saved: the one given, or the one it made.
    std::shared_ptr<TagModel> tag;
    std::optional<TagRefusal> refusal;
};

// A new tag named `name`, in no box: no tasks, the alien whose pictures' prefix is `alien` (one of
// `alienloadbar`), created at the context's moment, with a new identifier.
std::shared_ptr<TagModel> newTag(std::string name, std::string_view alien,
                                 const ChangeContext& context);

// "save": makes a tag named `name` when `tag` is null or no longer stored (an undo took it), or
// gives `tag` that name. Refused without a name.
TagOutcome saveTag(std::shared_ptr<TagModel> tag, std::string name, std::string_view alien,
                   const ChangeContext& context);

// "delete": removes `tag` with its tasks, leaving their traces (records/deletion_traces.h).
void deleteTag(TagModel& tag, const ChangeContext& context);

// "add": appends `task` to `tag` (made first, as by "save", when there is none; renamed to
// `tagName` when that changed), counts it pending and saves the tag. Checks the name, the task
// and then the deadline; a tag made or renamed before the deadline is refused stays so.
TagOutcome addTask(std::shared_ptr<TagModel> tag, std::string tagName, std::string_view alien,
                   const NewTask& task, const ChangeContext& context);

// "save" on the task form of a task: gives `task` of `from` the form's fields and, when `to` is
// another tag, moves it there (at its end; both tags' pending counts follow). The task keeps its
// identifier, creation time and status. Refused without a title, with a deadline that changed to
// one already passed (an unchanged passed deadline may stay), and with a repeat but no deadline.
std::optional<TagRefusal> editTask(TagModel& from, const TaskModel& task, TagModel& to,
                                   const NewTask& edited, const ChangeContext& context);

// "done?": marks `task` of `tag` done (its deadline becomes "none") and counts it out, unless
// its deadline has passed. A repeating task is marked done whenever it is asked (that is how a
// passed occurrence is moved on), and its next occurrence is added after it as a new pending task
// with the same title, description, repeat and reminder (records/recurrence.h). Returns whether
// it did.
bool completeTask(TagModel& tag, const TaskModel& task, const ChangeContext& context);

// "reopen": makes the done `task` of `tag` pending again and counts it in; its deadline stays
// "none". Returns whether it did (not for a pending task).
bool reopenTask(TagModel& tag, const TaskModel& task, const ChangeContext& context);

// "delete" on a task: removes it from `tag`, leaving its trace.
void deleteTask(TagModel& tag, const TaskModel& task, const ChangeContext& context);

// Tasks as another device or program has them (sync, import): each of `tasks` takes the place of
// the task of `tag` with its identifier, or is added at its end when it has none; the pending
// count follows. One change for them all, so a tag is written once however many arrive. None of
// the editing rules above applies, since the tasks were made and checked elsewhere.
void putTasks(TagModel& tag, std::vector<TaskModel::Fields> tasks, const ChangeContext& context);

}  // namespace zephron
