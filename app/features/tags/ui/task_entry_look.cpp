/*
 * Gathers what a task's entry displays from the task and one "now", so that the badge and the
 * "done?" offer are judged at the same moment.
 */
#include "features/tags/ui/task_entry_look.h"

#include "constants.h"
#include "features/tags/ui/task_choices.h"
#include "records/deadline_rules.h"
#include "records/recurrence.h"
#include "records/user_text.h"

namespace zephron {

TaskEntryLook taskEntryLook(const TaskModel& task, LocalDateTime now) {
    const std::string deadline = task.deadlineText();
    TaskEntryLook look{
        .title = shownText(task.title),
        .description = QStringLiteral("description: ") + shownText(task.descriptionText()),
        .repeat = repeatLine(task.repeat)};
    const std::optional<Recurrence> rule =
        task.repeat ? parseRecurrence(*task.repeat) : std::nullopt;
    // The second half lets a pending task through when its rule parses and yields a next deadline;
    // a rule that does not parse adds nothing.
    look.doneOffered = isDoneOffered(task.isDone, deadline, now) ||
                       (!task.isDone && rule && nextDeadlineText(*rule, deadline, now));
    look.reopenOffered = task.isDone;
    const StatusBadge badge = statusBadge(task.isDone, deadline, now);
    look.badgeText = badge.text;
    look.badgeColour = badge.colour;
    return look;
}

QString TaskEntryLook::accessibleText() const {
    QString text = title + QStringLiteral(", ") + description;
    // Skips the arrow and the space that repeatLine puts first, so "↻ every month" is read as
    // "every month".
    if (repeat) text += QStringLiteral(", ") + repeat->mid(2);
    return text;
}

}  // namespace zephron
