#pragma once
// How a task's deadline text is judged against the current time, so that the tag editor and the
// home page always agree. A deadline text is "none" or a local "yyyy-MM-dd HH:mm"; its instant
// is second 0 of that minute. Text in any other form is treated like "none": it has no instant,
// is neither ahead nor passed, and never throws.

#include <optional>
#include <string_view>

#include "features/tags/data/models/task_model.h"
#include "records/local_time.h"

namespace zephron {

inline constexpr std::string_view kNoDeadline = TaskModel::kNone;

// The instant the deadline text names, or nothing for "none" and for malformed text.
std::optional<LocalDateTime> deadlineInstant(std::string_view deadline);

// Now is strictly earlier than the deadline instant.
bool isAhead(std::string_view deadline, LocalDateTime now);
// Now is strictly later than the deadline instant. At the instant itself a deadline is neither
// ahead nor passed.
bool isPassed(std::string_view deadline, LocalDateTime now);
// The deadline is not passed and falls on today's date.
bool isDueToday(std::string_view deadline, LocalDateTime now);

// The home page's notification row for a task.
enum class DeadlineRow { None, Expired, DueToday };
DeadlineRow deadlineRow(std::string_view deadline, LocalDateTime now);
// The same for a deadline whose instant is known.
DeadlineRow deadlineRowAt(LocalDateTime instant, LocalDateTime now);

// The status badge of a task entry in the tag editor.
enum class TaskBadge { Completed, Deadline, Expired };
TaskBadge taskBadge(bool isDone, std::string_view deadline, LocalDateTime now);

// Whether "done?" is accepted: refused only for a deadline that has passed.
bool canMarkDone(std::string_view deadline, LocalDateTime now);
// Whether the "done?" badge is offered on a task entry.
bool isDoneOffered(bool isDone, std::string_view deadline, LocalDateTime now);

}  // namespace zephron
