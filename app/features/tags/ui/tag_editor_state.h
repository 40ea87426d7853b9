#pragma once
// What the tag editor holds while it is open: the tag and what its form holds, and the editor's
// actions, which hand that to the tags' operations (features/tags/data/tag_operations.h) with
// the app clock's "now" and, for a new tag, an alien chosen with the program's random source.
// None waits for the disk: the box changes in memory at once and tells its listeners afterwards.

#include <QString>
#include <memory>
#include <optional>

#include "features/tags/data/models/tags_model.h"
#include "features/tags/ui/tags.h"
#include "records/recurrence.h"

namespace zephron {

struct TagEditorState {
    // The tag being edited; none until a new tag is made by "save" or the first "add".
    std::shared_ptr<TagModel> tag;
    RefreshPage refreshPage;
    QString nameInput;
    QString taskInput;
    QString descriptionInput;
    bool addingTask = false;
    std::optional<QString> pickedDate;
    std::optional<QString> pickedTime;
    // The repeat chosen (none for none), every how many days, weeks, months or years, and how
    // many minutes before the deadline the task is to be announced.
    std::optional<RepeatFrequency> repeat;
    int repeatEvery = 1;
    int remindBefore = 0;
    // The task the form edits, while it edits one rather than adding a new one.
    std::shared_ptr<TaskModel> editedTask;
    // The edited task's rule when this program cannot follow it (one from elsewhere): kept as it
    // is until the user chooses a repeat.
    std::optional<std::string> keptRepeat;
    // The tag the edited task is to be in: the edited tag's own when none.
    std::shared_ptr<TagModel> moveTo;
};

// What the user is told to fix when an action is refused; nothing when it went through.
using Notice = std::optional<QString>;

inline const QString kEnterTagName = QStringLiteral("Enter Tag Name");
inline const QString kEnterTagNameFirst = QStringLiteral("Enter Tag Name First");
inline const QString kEnterTask = QStringLiteral("Enter Task");
inline const QString kInappropriateTime = QStringLiteral("please enter appropriate time");
inline const QString kRepeatNeedsDeadline = QStringLiteral("a repeating task needs a deadline");

// The editor has a stored tag: one was given or made, and no undo has taken it away since.
bool hasTag(const TagEditorState& state);

// "save": makes the tag if there is none (none stored), or gives it the name input.
Notice saveTag(TagEditorState& state);
// "delete": removes the tag, with its tasks.
void deleteTag(TagEditorState& state);
// "add": adds the form's task (making the tag first when there is none) and empties the form;
// a refused deadline clears the picked time.
Notice addTask(TagEditorState& state);
// "cancle": empties the form and closes it; nothing is stored.
void cancelTask(TagEditorState& state);
// "edit" on a task of the tag: opens the form on it, filled with its fields.
void startEditing(TagEditorState& state, std::shared_ptr<TaskModel> task);
// "save" on the form of an edited task: gives the task the form's fields, and moves it when
// another tag was chosen; empties the form. Refused as "add" is, except that a deadline that
// passed may stay as long as it is not changed.
Notice saveEditedTask(TagEditorState& state);

// "done?", "reopen" and "delete" on a task of `tag`; "done?" and "reopen" say whether they went
// through.
bool markTaskDone(TagModel& tag, const TaskModel& task);
bool reopenTask(TagModel& tag, const TaskModel& task);
void deleteTask(TagModel& tag, const TaskModel& task);

}  // namespace zephron
