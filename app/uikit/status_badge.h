#pragma once
// A task's status badge as the tag editor's entries and Find's results show it: its text and
// colour, judged at a given "now".

#include <QColor>
#include <QString>
#include <string_view>

#include "records/local_time.h"

namespace zephron {

// The status badge of a task without a deadline: yellow, slightly translucent.
inline constexpr QColor kNoDeadlineYellow{255, 230, 0, 232};

struct StatusBadge {
    // "completed", "deadline :" followed by the deadline text, or "Expired".
    QString text;
    QColor colour;
};

StatusBadge statusBadge(bool isDone, std::string_view deadline, LocalDateTime now);

}  // namespace zephron
