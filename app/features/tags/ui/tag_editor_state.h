#pragma once
// What the tag editor holds while it is open, and what its actions do to it and to the box
// "tags". The actions judge deadlines at the app clock's "now", take time stamps from it, and
// choose a new tag's alien with the program's random source. None waits for the disk: the box
// changes in memory at once and tells its listeners afterwards. Every change they make to the box
// is recorded in the change history, one per action, so that it can be undone.

#include <QString>
#include <memory>
#include <optional>

#include "features/tags/data/models/tags_model.h"
#include "features/tags/ui/tags.h"

namespace zephron {

struct TagEditorState {
    // The tag being edited; none until a new tag is made by "save" or the first "add".
    std::shared_ptr<TagModel> tag;
    RefreshPage refreshPage;
    QString nameInput;
    QString taskInput;
    QString descriptionInput;
    // The composed deadline of the task being added; never shown.
    QString deadlineInput;
    bool addingTask = false;
    std::optional<QString> pickedDate;
    std::optional<QString> pickedTime;
};

// What the user is told to fix when an action is refused; nothing when it went through.
using Notice = std::optional<QString>;

inline const QString kEnterTagName = QStringLiteral("Enter Tag Name");
inline const QString kEnterTagNameFirst = QStringLiteral("Enter Tag Name First");
inline const QString kEnterTask = QStringLiteral("Enter Task");
inline const QString kInappropriateTime = QStringLiteral("please enter appropriate time");
// A date picked without a time means the end of that day.
inline const QString kEndOfDay = QStringLiteral("23:59");

// A new tag named `name`: no tasks, an alien chosen at random, created now.
std::shared_ptr<TagModel> makeNewTag(const QString& name);

// The editor has a stored tag: one was given or made, and no undo has taken it away since.
bool hasTag(const TagEditorState& state);

// "save": makes the tag if there is none (none stored), sets its name and saves it. Refused
// without a name.
Notice saveTag(TagEditorState& state);
// "delete": removes the tag, with its tasks, from its box.
void deleteTag(TagEditorState& state);

// "add": checks the name, the task and the deadline, in this order; makes the tag if there is
// none (before the deadline is checked, so a refused deadline still leaves the tag made), then
// appends the task, counts it as pending and saves the tag, and empties the form.
Notice addTask(TagEditorState& state);
// "cancle": empties the form and closes it; nothing is stored.
void cancelTask(TagEditorState& state);

// "done?": marks `task` done (its deadline becomes "none") and saves `tag`, unless its deadline
// has passed. The done task is a new object in the same place of the list: a task never changes
// once in its tag (records/record_snapshots.h).
void markTaskDone(TagModel& tag, const TaskModel& task);
// "delete" on a task: removes it from `tag` and saves the tag at once, so the removal is in the
// file even when the editor is left with "close".
void deleteTask(TagModel& tag, const TaskModel& task);

}  // namespace zephron
