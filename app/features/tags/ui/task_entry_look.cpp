#include "features/tags/ui/task_entry_look.h"

#include "constants.h"
#include "records/deadline_rules.h"
#include "records/user_text.h"

namespace zephron {

TaskEntryLook taskEntryLook(const TaskModel& task, LocalDateTime now) {
    const std::string deadline = task.deadlineText();
    const QString deadlineBadge = QStringLiteral("deadline :") + QString::fromStdString(deadline);
    TaskEntryLook look{shownText(task.title),
                       QStringLiteral("description: ") + shownText(task.descriptionText()),
                       {},
                       {},
                       isDoneOffered(task.isDone, deadline, now)};
    switch (taskBadge(task.isDone, deadline, now)) {
        case TaskBadge::Completed:
            look.badgeText = QStringLiteral("completed");
            look.badgeColour = bright_green;
            break;
        case TaskBadge::Deadline:
            look.badgeText = deadlineBadge;
            look.badgeColour = deadlineInstant(deadline) ? orange : kNoDeadlineYellow;
            break;
        case TaskBadge::Expired:
            look.badgeText = QStringLiteral("Expired");
            look.badgeColour = red;
            break;
    }
    return look;
}

}  // namespace zephron
