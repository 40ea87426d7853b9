#pragma once
// Tasks as iCalendar VTODOs (RFC 5545), read and written with libical. A task's deadline is a wall
// time of the machine's time zone, as the program shows it; the server copy keeps a time zone with
// it so that other devices show the same instant.

#include <QTimeZone>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "features/sync/expected.h"
#include "records/local_time.h"

namespace zephron::sync {

// An instant, to the second, as iCalendar keeps CREATED, LAST-MODIFIED and COMPLETED.
using UtcTime = std::chrono::sys_seconds;

// The VTODO fields the program owns.
struct TaskItem {
    std::string uid;
    std::string summary;
    std::optional<std::string> description;
    // The deadline as a wall time of the local zone. Read from any form of DUE: a UTC time, a time
    // with a TZID (from the file's VTIMEZONE, else from the IANA or Windows zone of that name; an
    // unknown TZID is read as floating), or a floating time (taken as the local wall time it
    // shows). A DUE that is a date alone is a deadline at the end of that day: 23:59 local.
    std::optional<LocalDateTime> due;
    // STATUS:COMPLETED, or a COMPLETED time without a STATUS saying otherwise.
    bool completed = false;
    std::optional<UtcTime> completedAt;
    std::optional<UtcTime> created;
    std::optional<UtcTime> lastModified;
    // The RRULE value, e.g. "FREQ=MONTHLY;BYMONTHDAY=31", as libical writes it (normalised: the
    // same rule always reads as the same text).
    std::optional<std::string> rrule;
    // The reminder: minutes before the deadline, 0 at the deadline. Read from the first VALARM
    // whose TRIGGER falls at or before the deadline: relative to the end (DUE), relative to the
    // start (DTSTART, or DUE when the task has no start), or at an absolute time.
    std::optional<int> reminderMinutesBefore;

    bool operator==(const TaskItem&) const = default;
};

// The tasks of one iCalendar file: a calendar resource holds one, an export of another program
// may hold many.
struct TaskCalendar {
    // X-WR-CALNAME, the calendar's name in an export.
    std::optional<std::string> calendarName;
    // Each VTODO in file order; instances of a recurring task that override it (with a
    // RECURRENCE-ID) are not tasks of their own and are left out. VEVENTs, VJOURNALs and other
    // components are ignored.
    std::vector<TaskItem> tasks;
};

// Why a file could not be read or a task written; the message names the fault.
struct IcalError {
    std::string message;
};

// What writing needs besides the task: the zone of its deadline's wall time (the machine's,
// QTimeZone::systemTimeZone()) and the instant stamped into DTSTAMP and LAST-MODIFIED.
struct IcalWriteContext {
    QTimeZone localZone;
    UtcTime now;
};

// The tasks of an iCalendar file, deadlines in `localZone`. An error when the text is no
// iCalendar data, libical reports a fault in it, or a VTODO has no UID.
Expected<TaskCalendar, IcalError> readTasks(std::string_view icalendar, const QTimeZone& localZone);

// A new calendar resource for one task: VCALENDAR (PRODID, VERSION 2.0) with the VTODO (UID,
// DTSTAMP, CREATED, LAST-MODIFIED, SUMMARY, DESCRIPTION, DUE with the local zone's TZID and its
// VTIMEZONE, STATUS, COMPLETED, RRULE) and, for a reminder, a display VALARM relative to DUE.
// CREATED is the task's `created`, else `now`; LAST-MODIFIED its `lastModified`, else `now`.
// An error when the RRULE text is not a rule.
Expected<std::string, IcalError> writeNewTask(const TaskItem& task,
                                              const IcalWriteContext& context);

// One iCalendar file of `tasks`, each written as writeNewTask() writes it (the local zone's
// VTIMEZONE once), with the calendar's name as X-WR-CALNAME when given: a tag as a file for other
// programs. An error when a task has no UID or its RRULE text is not a rule.
Expected<std::string, IcalError> writeTaskCalendar(const std::optional<std::string>& calendarName,
                                                   const std::vector<TaskItem>& tasks,
                                                   const IcalWriteContext& context);

// The resource `lastServerCopy` (the text as last read from the server) with the task changed to
// `task`: only the fields that differ from what the copy reads as are rewritten, so everything else
// stays as another client wrote it (its X- properties, CATEGORIES, PRIORITY, other alarms, other
// components, a DUE in its own time zone or as a date). DTSTAMP becomes `now`, LAST-MODIFIED the
// task's `lastModified` when it differs from the copy's, else `now`; a SEQUENCE present is
// raised by one. An error when the copy cannot be read or holds no VTODO with the task's UID.
Expected<std::string, IcalError> updateTask(std::string_view lastServerCopy, const TaskItem& task,
                                            const IcalWriteContext& context);

}  // namespace zephron::sync
