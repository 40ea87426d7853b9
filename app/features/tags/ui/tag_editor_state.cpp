#include "features/tags/ui/tag_editor_state.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "constants.h"
#include "features/boxes/boxes.h"
#include "records/deadline_rules.h"
#include "records/recorded_change.h"
#include "records/user_text.h"
#include "uikit/app_clock.h"
#include "uikit/random_source.h"

namespace zephron {
namespace {

std::string orNone(const QString& text) {
    return text.isEmpty() ? std::string(TaskModel::kNone) : text.toStdString();
}

// `text` in double quotes, as the user is told of a tag or a task.
QString inQuotes(const std::string& text) {
    return QLatin1Char('"') + isolated(shownText(text)) + QLatin1Char('"');
}

// Counts a task in or out of the tag's pending count. A count read from a file may sit at either
// end of its range, where one more would overflow: it stays there.
void countPending(TagModel& tag, int delta) {
    if (delta > 0 && tag.pendingCount == std::numeric_limits<std::int64_t>::max()) return;
    if (delta < 0 && tag.pendingCount == std::numeric_limits<std::int64_t>::min()) return;
    tag.pendingCount += delta;
}

QString tagCreated(const std::string& name) {
    return QStringLiteral("Tag %1 created").arg(inQuotes(name));
}

QString tagRenamed(const std::string& from, const std::string& to) {
    return QStringLiteral("Tag %1 renamed to %2").arg(inQuotes(from), inQuotes(to));
}

// Puts a new tag named by the name input into the box, as part of `change`, and into the state.
void createTag(TagEditorState& state, RecordedChange& change) {
    state.tag = makeNewTag(state.nameInput);
    change.add(Boxes::getTags(), state.tag);
}

// The name the tag is to have: the stored one while the input still shows it as it was given
// (cut, for a name too long to show), else what the user typed.
std::string nameToStore(const TagEditorState& state) {
    if (hasTag(state) && state.nameInput == shownText(state.tag->tagName)) {
        return state.tag->tagName;
    }
    return state.nameInput.toStdString();
}

// Gives the stored tag the name input, as part of `change`; returns the name it had.
std::string renameTag(TagEditorState& state, RecordedChange& change) {
    change.edit(*state.tag);
    return std::exchange(state.tag->tagName, nameToStore(state));
}

void emptyForm(TagEditorState& state) {
    state.taskInput.clear();
    state.deadlineInput.clear();
    state.descriptionInput.clear();
    state.pickedDate.reset();
    state.pickedTime.reset();
    state.addingTask = false;
}

// Where `tag` holds `task`; the end when it does not.
std::vector<std::shared_ptr<TaskModel>>::iterator placeOf(TagModel& tag, const TaskModel& task) {
    return std::find_if(tag.tasks.begin(), tag.tasks.end(),
                        [&task](const auto& held) { return held.get() == &task; });
}

}  // namespace

std::shared_ptr<TagModel> makeNewTag(const QString& name) {
    const std::string prefix(
        alienloadbar[static_cast<std::size_t>(randomBetween(0, int(alienloadbar.size()) - 1))]);
    return std::make_shared<TagModel>(std::vector<std::shared_ptr<TaskModel>>{},
                                      prefix + "_glow.png", prefix + "_border.png",
                                      localDateTimeText(appClock().now()), name.toStdString(), 0);
}

bool hasTag(const TagEditorState& state) { return state.tag && state.tag->isInBox(); }

Notice saveTag(TagEditorState& state) {
    if (state.nameInput.isEmpty()) return kEnterTagName;
    RecordedChange change;
    const std::string name = nameToStore(state);
    if (!hasTag(state)) {
        createTag(state, change);
        change.commit(tagCreated(name));
        return std::nullopt;
    }
    const std::string before = renameTag(state, change);
    change.commit(tagRenamed(before, name));
    return std::nullopt;
}

void deleteTag(TagEditorState& state) {
    if (!hasTag(state)) return;
    RecordedChange change;
    change.remove(*state.tag);
    change.commit(QStringLiteral("Tag %1 deleted").arg(inQuotes(state.tag->tagName)),
                  ChangeImpact::Destructive);
}

Notice addTask(TagEditorState& state) {
    if (state.nameInput.isEmpty()) return kEnterTagNameFirst;
    if (state.taskInput.isEmpty()) return kEnterTask;
    const std::string name = nameToStore(state);
    RecordedChange change;
    // What the change is, should the deadline be refused: the tag made or renamed here.
    QString madeOrRenamed;
    const bool createdHere = !hasTag(state);
    if (createdHere) {
        createTag(state, change);
        madeOrRenamed = tagCreated(name);
    } else if (state.tag->tagName != name) {
        madeOrRenamed = tagRenamed(renameTag(state, change), name);
    }

    if (state.pickedDate && !state.pickedTime) state.pickedTime = kEndOfDay;
    if (!state.pickedDate && state.pickedTime) {
        state.pickedDate = QString::fromStdString(localDateText(appClock().now()));
    }
    if (state.pickedDate && state.pickedTime) {
        const QString candidate = *state.pickedDate + QLatin1Char(' ') + *state.pickedTime;
        if (isPassed(candidate.toStdString(), appClock().now())) {
            state.pickedTime.reset();
            change.commit(madeOrRenamed);
            return kInappropriateTime;
        }
        state.deadlineInput = candidate;
    }

    TagModel& tag = *state.tag;
    change.edit(tag);
    tag.tasks.push_back(std::make_shared<TaskModel>(
        state.taskInput.toStdString(), orNone(state.deadlineInput), orNone(state.descriptionInput),
        localDateTimeText(appClock().now()), false));
    countPending(tag, 1);
    const QString task = inQuotes(tag.tasks.back()->title);
    // The first task of a new tag makes the tag too: undoing it takes both away, and says so.
    change.commit(madeOrRenamed.isEmpty() ? QStringLiteral("Task %1 added").arg(task)
                  : createdHere
                      ? QStringLiteral("Tag %1 created with task %2").arg(inQuotes(name), task)
                      : QStringLiteral("%1, task %2 added").arg(madeOrRenamed, task));
    emptyForm(state);
    return std::nullopt;
}

void cancelTask(TagEditorState& state) { emptyForm(state); }

void markTaskDone(TagModel& tag, const TaskModel& task) {
    if (task.isDone || !canMarkDone(task.deadlineText(), appClock().now())) {
        return;
    }
    const auto found = placeOf(tag, task);
    if (found == tag.tasks.end()) return;
    RecordedChange change;
    change.edit(tag);
    const QString what = QStringLiteral("Task %1 marked done").arg(inQuotes(task.title));
    // `task` may go with the object it leaves.
    *found = std::make_shared<TaskModel>(task.title, std::string(TaskModel::kNone),
                                         task.description, task.createdAt, true);
    countPending(tag, -1);
    change.commit(what, ChangeImpact::Destructive);
}

void deleteTask(TagModel& tag, const TaskModel& task) {
    const auto found = placeOf(tag, task);
    if (found == tag.tasks.end()) return;
    RecordedChange change;
    change.edit(tag);
    const QString what = QStringLiteral("Task %1 deleted").arg(inQuotes(task.title));
    if (!task.isDone) countPending(tag, -1);
    tag.tasks.erase(found);
    change.commit(what, ChangeImpact::Destructive);
}

}  // namespace zephron
