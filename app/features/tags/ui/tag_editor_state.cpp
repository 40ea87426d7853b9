#include "features/tags/ui/tag_editor_state.h"

#include <string>

#include "constants.h"
#include "features/tags/data/tag_operations.h"
#include "records/deadline_rules.h"
#include "records/user_text.h"
#include "uikit/random_source.h"
#include "uikit/user_change.h"

namespace zephron {
namespace {

// The date part of a deadline text "yyyy-MM-dd HH:mm".
constexpr std::size_t kDateLength = 10;

// A new tag's alien, chosen at random.
std::string_view randomAlien() {
    return alienloadbar[static_cast<std::size_t>(randomBetween(0, int(alienloadbar.size()) - 1))];
}

// The name the tag is to have: the stored one while the input still shows it as it was given
// (cut, for a name too long to show), else what the user typed.
std::string nameToStore(const TagEditorState& state) {
    if (hasTag(state) && state.nameInput == shownText(state.tag->tagName)) {
        return state.tag->tagName;
    }
    return state.nameInput.toStdString();
}

std::optional<std::string> picked(const std::optional<QString>& half) {
    return half ? std::optional(half->toStdString()) : std::nullopt;
}

Notice noticeOf(const std::optional<TagRefusal>& refusal) {
    if (!refusal) return std::nullopt;
    switch (*refusal) {
        case TagRefusal::NoName:
            return kEnterTagName;
        case TagRefusal::NoNameYet:
            return kEnterTagNameFirst;
        case TagRefusal::NoTask:
            return kEnterTask;
        case TagRefusal::RepeatNeedsDeadline:
            return kRepeatNeedsDeadline;
        case TagRefusal::DeadlinePassed:
            break;
    }
    return kInappropriateTime;
}

void emptyForm(TagEditorState& state) {
    state.taskInput.clear();
    state.descriptionInput.clear();
    state.pickedDate.reset();
    state.pickedTime.reset();
    state.repeat.reset();
    state.repeatEvery = 1;
    state.remindBefore = 0;
    state.editedTask.reset();
    state.keptRepeat.reset();
    state.moveTo.reset();
    state.addingTask = false;
}

// The rule text the form's repeat stands for, with the deadline `deadline` the task is to have.
// An edited task whose repeat and deadline date stay as they were keeps its rule text: an
// occurrence on the last day of a short month still names the day its series returns to.
std::optional<std::string> repeatToStore(const TagEditorState& state, const std::string& deadline) {
    if (state.keptRepeat) return state.keptRepeat;
    if (!state.repeat) return std::nullopt;
    if (const TaskModel* edited = state.editedTask.get();
        edited && edited->repeat &&
        edited->deadlineText().compare(0, kDateLength, deadline, 0, kDateLength) == 0) {
        const std::optional<Recurrence> stored = parseRecurrence(*edited->repeat);
        if (stored && stored->frequency == *state.repeat && stored->interval == state.repeatEvery) {
            return edited->repeat;
        }
    }
    const std::optional<LocalDateTime> due = deadlineInstant(deadline);
    // Without a deadline the rule names no day; the operation refuses it anyway.
    const Recurrence rule =
        due ? repeatFrom(*state.repeat, state.repeatEvery, *due)
            : Recurrence{.frequency = *state.repeat, .interval = state.repeatEvery};
    return recurrenceText(rule);
}

// The task the form describes, its deadline judged at `now`.
NewTask formTask(const TagEditorState& state, LocalDateTime now) {
    NewTask task{.title = state.taskInput.toStdString(),
                 .deadline = {picked(state.pickedDate), picked(state.pickedTime)},
                 .description = state.descriptionInput.toStdString()};
    task.repeat = repeatToStore(state, deadlineOf(task.deadline, now));
    if (state.remindBefore > 0) task.remindBefore = state.remindBefore;
    return task;
}

// After a refused deadline, the date it fell on stays picked; its time is to be picked again.
void pickTimeAgain(TagEditorState& state, const NewTask& task, LocalDateTime now) {
    state.pickedDate = QString::fromStdString(deadlineOf(task.deadline, now)).left(kDateLength);
    state.pickedTime.reset();
}

}  // namespace

bool hasTag(const TagEditorState& state) { return state.tag && state.tag->isInBox(); }

Notice saveTag(TagEditorState& state) {
    TagOutcome outcome =
        zephron::saveTag(state.tag, nameToStore(state), randomAlien(), userChangeNow());
    state.tag = std::move(outcome.tag);
    return noticeOf(outcome.refusal);
}

void deleteTag(TagEditorState& state) {
    if (hasTag(state)) zephron::deleteTag(*state.tag, userChangeNow());
}

Notice addTask(TagEditorState& state) {
    const ChangeContext context = userChangeNow();
    const NewTask task = formTask(state, context.now);
    TagOutcome outcome =
        zephron::addTask(state.tag, state.nameInput.isEmpty() ? std::string() : nameToStore(state),
                         randomAlien(), task, context);
    state.tag = std::move(outcome.tag);
    if (outcome.refusal == TagRefusal::DeadlinePassed) pickTimeAgain(state, task, context.now);
    if (!outcome.refusal) emptyForm(state);
    return noticeOf(outcome.refusal);
}

void cancelTask(TagEditorState& state) { emptyForm(state); }

void startEditing(TagEditorState& state, std::shared_ptr<TaskModel> task) {
    emptyForm(state);
    state.addingTask = true;
    state.taskInput = QString::fromStdString(task->title);
    if (task->hasDescription()) state.descriptionInput = QString::fromStdString(*task->description);
    if (deadlineInstant(task->deadlineText())) {
        const QString deadline = QString::fromStdString(task->deadlineText());
        state.pickedDate = deadline.left(kDateLength);
        state.pickedTime = deadline.mid(kDateLength + 1);
    }
    if (task->repeat) {
        if (const std::optional<Recurrence> rule = parseRecurrence(*task->repeat)) {
            state.repeat = rule->frequency;
            state.repeatEvery = rule->interval;
        } else {
            state.keptRepeat = task->repeat;
        }
    }
    state.remindBefore = task->remindBefore.value_or(0);
    state.editedTask = std::move(task);
}

Notice saveEditedTask(TagEditorState& state) {
    if (!hasTag(state) || !state.editedTask) return std::nullopt;
    const ChangeContext context = userChangeNow();
    const NewTask task = formTask(state, context.now);
    TagModel& to = state.moveTo && state.moveTo->isInBox() ? *state.moveTo : *state.tag;
    const std::optional<TagRefusal> refusal =
        editTask(*state.tag, *state.editedTask, to, task, context);
    if (refusal == TagRefusal::DeadlinePassed) pickTimeAgain(state, task, context.now);
    if (!refusal) emptyForm(state);
    return noticeOf(refusal);
}

bool markTaskDone(TagModel& tag, const TaskModel& task) {
    return completeTask(tag, task, userChangeNow());
}

bool reopenTask(TagModel& tag, const TaskModel& task) {
    return zephron::reopenTask(tag, task, userChangeNow());
}

void deleteTask(TagModel& tag, const TaskModel& task) {
    zephron::deleteTask(tag, task, userChangeNow());
}

}  // namespace zephron
