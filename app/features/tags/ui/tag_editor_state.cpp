#include "features/tags/ui/tag_editor_state.h"

#include <string>

#include "constants.h"
#include "features/tags/data/tag_operations.h"
#include "records/user_text.h"
#include "uikit/app_clock.h"
#include "uikit/random_source.h"
#include "uikit/user_change.h"

namespace zephron {
namespace {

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
    state.addingTask = false;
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
    const NewTask task{.title = state.taskInput.toStdString(),
                       .deadline = {picked(state.pickedDate), picked(state.pickedTime)},
                       .description = state.descriptionInput.toStdString()};
    TagOutcome outcome =
        zephron::addTask(state.tag, state.nameInput.isEmpty() ? std::string() : nameToStore(state),
                         randomAlien(), task, userChangeNow());
    state.tag = std::move(outcome.tag);
    if (outcome.refusal == TagRefusal::DeadlinePassed) {
        // The date the refused deadline fell on stays picked; its time is to be picked again.
        state.pickedDate =
            QString::fromStdString(deadlineOf(task.deadline, appClock().now())).left(10);
        state.pickedTime.reset();
    }
    if (!outcome.refusal) emptyForm(state);
    return noticeOf(outcome.refusal);
}

void cancelTask(TagEditorState& state) { emptyForm(state); }

bool markTaskDone(TagModel& tag, const TaskModel& task) {
    return completeTask(tag, task, userChangeNow());
}

void deleteTask(TagModel& tag, const TaskModel& task) {
    zephron::deleteTask(tag, task, userChangeNow());
}

}  // namespace zephron
