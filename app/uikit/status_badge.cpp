/*
 * Turns the verdict of taskBadge() into the text and colour to show.
 */
#include "uikit/status_badge.h"

#include "constants.h"
#include "records/deadline_rules.h"

namespace zephron {

StatusBadge statusBadge(bool isDone, std::string_view deadline, LocalDateTime now) {
    switch (taskBadge(isDone, deadline, now)) {
        case TaskBadge::Completed:
            return {QStringLiteral("completed"), bright_green};
        case TaskBadge::Deadline:
            // The view carries its own length and need not end in a null. A deadline that yields
            // no instant gets the yellow.
            return {QStringLiteral("deadline :") +
                        QString::fromUtf8(deadline.data(), static_cast<qsizetype>(deadline.size())),
                    deadlineInstant(deadline) ? orange : kNoDeadlineYellow};
        case TaskBadge::Expired:
            break;
    }
    return {QStringLiteral("Expired"), red};
}

}  // namespace zephron
