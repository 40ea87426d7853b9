#include "features/tags/ui/tag_editor_state.h"

#include <algorithm>
#include <string>

#include "constants.h"
#include "features/boxes/boxes.h"
#include "records/deadline_rules.h"
#include "uikit/app_clock.h"
#include "uikit/random_source.h"

namespace zephron {
namespace {

std::string orNone(const QString& text) {
    return text.isEmpty() ? std::string(TaskModel::kNone) : text.toStdString();
}

// Puts a new tag named by the name input into the box and into the state.
void createTag(TagEditorState& state) {
    state.tag = makeNewTag(state.nameInput);
    Boxes::getTags().add(state.tag);
}

void emptyForm(TagEditorState& state) {
    state.taskInput.clear();
    state.deadlineInput.clear();
    state.descriptionInput.clear();
    state.pickedDate.reset();
    state.pickedTime.reset();
    state.addingTask = false;
}

}  // namespace

std::shared_ptr<TagModel> makeNewTag(const QString& name) {
    const std::string prefix(
        alienloadbar[static_cast<std::size_t>(randomBetween(0, int(alienloadbar.size()) - 1))]);
    return std::make_shared<TagModel>(std::vector<std::shared_ptr<TaskModel>>{},
                                      prefix + "_glow.png", prefix + "_border.png",
                                      localDateTimeText(appClock().now()), name.toStdString(), 0);
}

Notice saveTag(TagEditorState& state) {
    if (state.nameInput.isEmpty()) return kEnterTagName;
    if (!state.tag) createTag(state);
    state.tag->tagName = state.nameInput.toStdString();
    state.tag->save();
    return std::nullopt;
}

void deleteTag(TagEditorState& state) {
    if (state.tag) state.tag->deleteFromBox();
}

Notice addTask(TagEditorState& state) {
    if (state.nameInput.isEmpty()) return kEnterTagNameFirst;
    if (state.taskInput.isEmpty()) return kEnterTask;
    const std::string name = state.nameInput.toStdString();
    if (!state.tag) {
        createTag(state);
    } else if (state.tag->tagName != name) {
        state.tag->tagName = name;
        state.tag->save();
    }

    if (state.pickedDate && !state.pickedTime) state.pickedTime = kEndOfDay;
    if (!state.pickedDate && state.pickedTime) {
        state.pickedDate = QString::fromStdString(localDateText(appClock().now()));
    }
    if (state.pickedDate && state.pickedTime) {
        const QString candidate = *state.pickedDate + QLatin1Char(' ') + *state.pickedTime;
        if (isPassed(candidate.toStdString(), appClock().now())) {
            state.pickedTime.reset();
            return kInappropriateTime;
        }
        state.deadlineInput = candidate;
    }

    TagModel& tag = *state.tag;
    tag.tasks.push_back(std::make_shared<TaskModel>(
        state.taskInput.toStdString(), orNone(state.deadlineInput), orNone(state.descriptionInput),
        localDateTimeText(appClock().now()), false));
    tag.pendingCount += 1;
    tag.save();
    emptyForm(state);
    return std::nullopt;
}

void cancelTask(TagEditorState& state) { emptyForm(state); }

void markTaskDone(TagModel& tag, TaskModel& task) {
    if (task.isDone || !canMarkDone(task.deadlineText(), appClock().now())) {
        return;
    }
    task.isDone = true;
    task.deadline = std::string(TaskModel::kNone);
    tag.pendingCount -= 1;
    tag.save();
}

void deleteTask(TagModel& tag, const TaskModel& task) {
    const auto found = std::find_if(tag.tasks.begin(), tag.tasks.end(),
                                    [&task](const auto& held) { return held.get() == &task; });
    if (found == tag.tasks.end()) return;
    if (!task.isDone) tag.pendingCount -= 1;
    tag.tasks.erase(found);
    tag.save();
}

}  // namespace zephron
