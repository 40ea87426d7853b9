#pragma once
// What a task entry of the tag editor shows, judged at a given "now": the title, the description
// line, the status badge with its colour, and whether "done?" is offered.

#include <QColor>
#include <QString>

#include "features/tags/data/models/task_model.h"
#include "records/local_time.h"

namespace zephron {

// The status badge of a task without a deadline: yellow, slightly translucent.
inline constexpr QColor kNoDeadlineYellow{255, 230, 0, 232};

struct TaskEntryLook {
    QString title;
    // "description: " followed by the stored description ("none" when there was none).
    QString description;
    // "completed", "deadline :" followed by the deadline text, or "Expired".
    QString badgeText;
    QColor badgeColour;
    bool doneOffered;
};

TaskEntryLook taskEntryLook(const TaskModel& task, LocalDateTime now);

}  // namespace zephron
