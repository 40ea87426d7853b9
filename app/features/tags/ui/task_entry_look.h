#pragma once
// What a task entry of the tag editor shows, judged at a given "now": the title, the description
// line, the status badge with its colour, the repeat, and whether "done?" or "reopen" is offered.

#include <QColor>
#include <QString>
#include <optional>

#include "features/tags/data/models/task_model.h"
#include "records/local_time.h"
#include "uikit/status_badge.h"

namespace zephron {

struct TaskEntryLook {
    QString title;
    // "description: " followed by the stored description ("none" when there was none).
    QString description;
    // "completed", "deadline :" followed by the deadline text, or "Expired".
    QString badgeText;
    QColor badgeColour;
    // "↻ every month" and the like (features/tags/ui/task_choices.h); none for no repeat.
    std::optional<QString> repeat;
    // "done?" for a pending task that may be marked done: one whose deadline has not passed, and
    // a repeating one whatever its deadline (marking it done moves it on); "reopen" for a done
    // one.
    bool doneOffered = false;
    bool reopenOffered = false;

    // What assistive technology reads for the entry: the title, the description and the repeat.
    QString accessibleText() const;
};

TaskEntryLook taskEntryLook(const TaskModel& task, LocalDateTime now);

}  // namespace zephron
