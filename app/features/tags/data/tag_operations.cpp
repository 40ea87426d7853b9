/*
 * Carries out each edit of a tag or its tasks as one RecordedChange: the change is told of the
 * tag, the tag is altered in memory, and commit closes it with the words that describe it. Tasks
 * are immutable, so an edit copies the old fields, alters the copy and puts a new object in the
 * list, adjusting pendingCount alongside. A `task` argument may be destroyed once its replacement
 * is in or it is erased, so what is needed from it is read before that.
 */
#include "features/tags/data/tag_operations.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "features/boxes/boxes.h"
#include "records/deadline_rules.h"
#include "records/deletion_traces.h"
#include "records/recorded_change.h"
#include "records/recurrence.h"
#include "records/user_text.h"

namespace zephron {
namespace {

// An empty description is stored as the word that descriptionText() also gives for an absent one.
std::string orNone(std::string text) {
    return text.empty() ? std::string(TaskModel::kNone) : std::move(text);
}

// `text` in double quotes, as the user is told of a tag or a task.
QString inQuotes(const std::string& text) {
    return QLatin1Char('"') + isolated(shownText(text)) + QLatin1Char('"');
}

// Counts a task in or out of the tag's pending count. A count read from a file may sit at either
// end of its range, where one more would overflow: it stays there.
void countPending(TagModel& tag, int delta) {
    // Callers pass only -1, 0 or 1. The guards compare with the exact end of the range, so they
    // would not hold back a larger step.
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

// The pointer is tested first, so isInBox() is not called on null.
bool isStored(const std::shared_ptr<TagModel>& tag) { return tag && tag->isInBox(); }

// Makes a tag named `name` in the box, as part of `change`.
std::shared_ptr<TagModel> createTag(std::string name, std::string_view alien,
                                    const ChangeContext& context, RecordedChange& change) {
    std::shared_ptr<TagModel> tag = newTag(std::move(name), alien, context);
    change.add(Boxes::getTags(), tag);
    return tag;
}

// Gives `tag` the name `name`, as part of `change`; returns the name it had.
std::string renameTag(TagModel& tag, std::string name, const ChangeContext& context,
                      RecordedChange& change) {
    change.edit(tag);
    // Compared before the exchange below replaces the name: giving a tag the name it already has
    // leaves modifiedAt as it was.
    if (tag.tagName != name) tag.modifiedAt = context.changeTime();
    return std::exchange(tag.tagName, std::move(name));
}

// Where `tag` holds `task`; the end when it does not.
std::vector<std::shared_ptr<TaskModel>>::iterator placeOf(TagModel& tag, const TaskModel& task) {
    // Compares addresses, not identifiers: an object that has already been replaced is not found
    // even though its successor has the same uid, and the callers then leave the tag alone.
    return std::find_if(tag.tasks.begin(), tag.tasks.end(),
                        [&task](const auto& held) { return held.get() == &task; });
}

}  // namespace

// The parts are joined as they come, without a check. A time of 09:00 picked alone at 14:00 gives
// today at 09:00, and it is left to addTask and editTask to refuse it as passed.
std::string deadlineOf(const PickedDeadline& picked, LocalDateTime now) {
    if (!picked.date && !picked.time) return std::string(TaskModel::kNone);
    const std::string date = picked.date.value_or(localDateText(now));
    const std::string time = picked.time.value_or(std::string(kEndOfDay));
    return date + ' ' + time;
}

std::shared_ptr<TagModel> newTag(std::string name, std::string_view alien,
                                 const ChangeContext& context) {
    const std::string prefix(alien);
    auto tag = std::make_shared<TagModel>(std::vector<std::shared_ptr<TaskModel>>{},
                                          prefix + "_glow.png", prefix + "_border.png",
                                          localDateTimeText(context.now), std::move(name), 0);
    tag->uid = context.newId();
    tag->modifiedAt = context.changeTime();
    return tag;
}

TagOutcome saveTag(std::shared_ptr<TagModel> tag, std::string name, std::string_view alien,
                   const ChangeContext& context) {
    // Refused before a change is opened, so nothing is recorded and the caller gets its tag back.
    if (name.empty()) return {std::move(tag), TagRefusal::NoName};
    RecordedChange change(context.origin);
    if (!isStored(tag)) {
        // The name is passed as a copy because the message below still needs it.
        tag = createTag(name, alien, context, change);
        change.commit(tagCreated(name));
        return {std::move(tag), std::nullopt};
    }
    // The old name has to be kept here, since the tag no longer holds it when the message is made.
    const std::string before = renameTag(*tag, name, context, change);
    change.commit(tagRenamed(before, name));
    return {std::move(tag), std::nullopt};
}

void deleteTag(TagModel& tag, const ChangeContext& context) {
    // A tag already out of its box is left alone, so a second call records neither a change nor
    // another trace.
    if (!tag.isInBox()) return;
    RecordedChange change(context.origin);
    change.remove(tag);
    traceDeletion(change, tag, context.changeTime());
    change.commit(QStringLiteral("Tag %1 deleted").arg(inQuotes(tag.tagName)),
                  ChangeImpact::Destructive);
}

// Works in two stages within one change: the tag is made or renamed first, then the task is
// checked and appended. A refusal in the second stage still commits the first, while a missing
// name or title is refused before either.
TagOutcome addTask(std::shared_ptr<TagModel> tag, std::string tagName, std::string_view alien,
                   const NewTask& task, const ChangeContext& context) {
    if (tagName.empty()) return {std::move(tag), TagRefusal::NoNameYet};
    if (task.title.empty()) return {std::move(tag), TagRefusal::NoTask};
    RecordedChange change(context.origin);
    // What the change is, should the deadline be refused: the tag made or renamed here.
    QString madeOrRenamed;
    // Remembered now because after createTag the tag is stored, and the closing message could no
    // longer tell a new tag from an old one.
    const bool createdHere = !isStored(tag);
    if (createdHere) {
        tag = createTag(tagName, alien, context, change);
        madeOrRenamed = tagCreated(tagName);
    } else if (tag->tagName != tagName) {
        madeOrRenamed = tagRenamed(renameTag(*tag, tagName, context, change), tagName);
    }

    const std::string deadline = deadlineOf(task.deadline, context.now);
    if (isPassed(deadline, context.now)) {
        change.commit(madeOrRenamed);
        return {std::move(tag), TagRefusal::DeadlinePassed};
    }

    // Only a pick with neither date nor time gives "none", so a repeat with just a time is
    // accepted and starts from today.
    if (task.repeat && deadline == TaskModel::kNone) {
        change.commit(madeOrRenamed);
        return {std::move(tag), TagRefusal::RepeatNeedsDeadline};
    }

    change.edit(*tag);
    tag->tasks.push_back(std::make_shared<TaskModel>(TaskModel::Fields{
        .title = task.title,
        .deadline = deadline,
        .description = orNone(task.description),
        .createdAt = localDateTimeText(context.now),
        .isDone = false,
        .uid = context.newId(),
        .modifiedAt = context.changeTime(),
        .repeat = task.repeat,
        .remindBefore = task.remindBefore,
    }));
    countPending(*tag, 1);
    const QString added = inQuotes(task.title);
    // The first task of a new tag makes the tag too: undoing it takes both away, and says so.
    change.commit(madeOrRenamed.isEmpty() ? QStringLiteral("Task %1 added").arg(added)
                  : createdHere
                      ? QStringLiteral("Tag %1 created with task %2").arg(inQuotes(tagName), added)
                      : QStringLiteral("%1, task %2 added").arg(madeOrRenamed, added));
    return {std::move(tag), std::nullopt};
}

// All checks run before the change is opened, so a refusal leaves both tags untouched. An empty
// result does not prove that the edit was made: it is also returned when `from` no longer holds
// the task.
std::optional<TagRefusal> editTask(TagModel& from, const TaskModel& task, TagModel& to,
                                   const NewTask& edited, const ChangeContext& context) {
    if (edited.title.empty()) return TagRefusal::NoTask;
    const auto found = placeOf(from, task);
    if (found == from.tasks.end()) return std::nullopt;
    const std::string deadline = deadlineOf(edited.deadline, context.now);
    // Only a changed deadline is tested. At 10:00 a task due at 09:00 can still be given a new
    // title, but moving its deadline to 09:30 is refused.
    if (deadline != task.deadlineText() && isPassed(deadline, context.now)) {
        return TagRefusal::DeadlinePassed;
    }
    if (edited.repeat && deadline == TaskModel::kNone) return TagRefusal::RepeatNeedsDeadline;

    RecordedChange change(context.origin);
    change.edit(from);
    // Starting from the old fields is what keeps the identifier, creation time and status, which
    // the form does not supply.
    TaskModel::Fields fields = task.fields();
    const QString what = &to == &from ? QStringLiteral("Task %1 edited").arg(inQuotes(task.title))
                                      : QStringLiteral("Task %1 moved to %2")
                                            .arg(inQuotes(edited.title), inQuotes(to.tagName));
    fields.title = edited.title;
    fields.deadline = deadline;
    fields.description = orNone(edited.description);
    fields.repeat = edited.repeat;
    fields.remindBefore = edited.remindBefore;
    fields.modifiedAt = context.changeTime();
    auto changed = std::make_shared<TaskModel>(std::move(fields));
    if (&to == &from) {
        *found = std::move(changed);
    } else {
        change.edit(to);
        // Erasing invalidates `found` and may destroy `task`, so neither may be used from here on.
        from.tasks.erase(found);
        to.tasks.push_back(std::move(changed));
        // Status does not change in a move, so the counts shift only for a pending task: 3 and 5
        // become 2 and 6. A done task leaves both as they are.
        if (!to.tasks.back()->isDone) {
            countPending(from, -1);
            countPending(to, 1);
        }
    }
    change.commit(what);
    return std::nullopt;
}

bool completeTask(TagModel& tag, const TaskModel& task, const ChangeContext& context) {
    if (task.isDone) return false;
    // A rule that cannot be parsed, or that yields no next deadline, leaves `next` empty; the task
    // is then judged by canMarkDone like one that does not repeat.
    const std::optional<Recurrence> rule =
        task.repeat ? parseRecurrence(*task.repeat) : std::nullopt;
    const std::optional<std::string> next =
        rule ? nextDeadlineText(*rule, task.deadlineText(), context.now) : std::nullopt;
    if (!next && !canMarkDone(task.deadlineText(), context.now)) return false;
    const auto found = placeOf(tag, task);
    if (found == tag.tasks.end()) return false;
    RecordedChange change(context.origin);
    change.edit(tag);
    QString what = QStringLiteral("Task %1 marked done").arg(inQuotes(task.title));
    // `task` may go with the object it leaves.
    TaskModel::Fields done = task.fields();
    done.deadline = std::string(TaskModel::kNone);
    done.isDone = true;
    done.modifiedAt = context.changeTime();
    // Built before the done task goes into the list, because it too copies its fields from `task`.
    std::shared_ptr<TaskModel> nextTask;
    if (next) {
        TaskModel::Fields following = task.fields();
        following.deadline = *next;
        following.createdAt = localDateTimeText(context.now);
        // The done task keeps the old identifier. With the same one on both, putTasks would match
        // only the first of them.
        following.uid = context.newId();
        following.modifiedAt = context.changeTime();
        nextTask = std::make_shared<TaskModel>(std::move(following));
        what += QStringLiteral(", next due %1").arg(QString::fromStdString(*next));
    }
    *found = std::make_shared<TaskModel>(std::move(done));
    // With a next occurrence the two steps cancel out: a count of 4 goes to 3 and back to 4.
    countPending(tag, -1);
    if (nextTask) {
        // `found` is still valid here, as only the pointer it refers to was replaced; the
        // insertion may invalidate it.
        tag.tasks.insert(found + 1, std::move(nextTask));
        countPending(tag, 1);
    }
    change.commit(what, ChangeImpact::Destructive);
    return true;
}

// Touches only the given task: a next occurrence that completeTask added stays in the list.
bool reopenTask(TagModel& tag, const TaskModel& task, const ChangeContext& context) {
    if (!task.isDone) return false;
    const auto found = placeOf(tag, task);
    if (found == tag.tasks.end()) return false;
    RecordedChange change(context.origin);
    change.edit(tag);
    const QString what = QStringLiteral("Task %1 reopened").arg(inQuotes(task.title));
    TaskModel::Fields reopened = task.fields();
    reopened.isDone = false;
    reopened.modifiedAt = context.changeTime();
    *found = std::make_shared<TaskModel>(std::move(reopened));
    countPending(tag, 1);
    change.commit(what);
    return true;
}

void deleteTask(TagModel& tag, const TaskModel& task, const ChangeContext& context) {
    const auto found = placeOf(tag, task);
    if (found == tag.tasks.end()) return;
    RecordedChange change(context.origin);
    change.edit(tag);
    // The trace, the message and the count all read `task`, which the erase below may destroy, so
    // the erase comes last.
    traceDeletion(change, tag, task, context.changeTime());
    const QString what = QStringLiteral("Task %1 deleted").arg(inQuotes(task.title));
    // A done task was already counted out when it was completed.
    if (!task.isDone) countPending(tag, -1);
    tag.tasks.erase(found);
    change.commit(what, ChangeImpact::Destructive);
}

void putTasks(TagModel& tag, std::vector<TaskModel::Fields> tasks, const ChangeContext& context) {
    if (tasks.empty()) return;
    RecordedChange change(context.origin);
    change.edit(tag);
    // Taken before the loop, which moves the titles out of `tasks`.
    const QString first = inQuotes(tasks.front().title);
    for (TaskModel::Fields& fields : tasks) {
        // Matched by identifier, since the incoming fields have no object in the tag to compare
        // with. The search sees what earlier rounds stored, so of two entries with the same uid
        // the later one stays.
        const auto found =
            std::find_if(tag.tasks.begin(), tag.tasks.end(),
                         [&fields](const auto& held) { return held->uid == fields.uid; });
        auto task = std::make_shared<TaskModel>(std::move(fields));
        // The difference in pending state gives the step: a pending task that arrives done is 0 -
        // 1 = -1, a new pending one is 1 - 0 = 1, and an unchanged status is 0. It must be read
        // before the old task is replaced.
        const int pendingBefore = found == tag.tasks.end() || (*found)->isDone ? 0 : 1;
        countPending(tag, (task->isDone ? 0 : 1) - pendingBefore);
        if (found == tag.tasks.end()) {
            tag.tasks.push_back(std::move(task));
        } else {
            *found = std::move(task);
        }
    }
    // The loop moved the contents out but left the elements in place, so size() still gives the
    // number that arrived.
    change.commit(tasks.size() == 1
                      ? QStringLiteral("Task %1 changed elsewhere").arg(first)
                      : QStringLiteral("%1 tasks changed elsewhere").arg(tasks.size()));
}

}  // namespace zephron
