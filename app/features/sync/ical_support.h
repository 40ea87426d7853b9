#pragma once
// What reading and writing tasks share: libical's components owned, files parsed and printed, times
// resolved through their time zones, and the alarm that is the task's reminder.

#include <QTimeZone>
#include <libical/ical.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "features/sync/ical_tasks.h"

namespace zephron::sync {

// A libical component owned, freed with everything in it.
struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentDeleter>;

// The parsed file: its VCALENDAR (or several under libical's XROOT). An error when it is no
// iCalendar text or libical marked a fault in it (X-LIC-ERROR).
Expected<ComponentPtr, IcalError> parseIcalendar(std::string_view text);
// The VCALENDARs of a parsed file.
std::vector<icalcomponent*> calendarsOf(icalcomponent* root);
// The file's text, lines ended with CRLF.
std::string printIcalendar(icalcomponent* root);

// The VTODOs of a VCALENDAR that are tasks of their own (no RECURRENCE-ID).
std::vector<icalcomponent*> tasksOf(icalcomponent* calendar);

// A date-time property's time: the instant it stands for and its wall time in the local zone.
// A date alone stands for 23:59 of that day in the local zone.
struct ResolvedTime {
    UtcTime instant;
    LocalDateTime localWall;
};
// The time of a DUE, DTSTART, COMPLETED, CREATED or LAST-MODIFIED property of a component of
// `calendar` (whose VTIMEZONEs resolve its TZID); nothing when it has no usable time.
std::optional<ResolvedTime> resolveTime(icalproperty* property, icalcomponent* calendar,
                                        const QTimeZone& localZone);
// The instant at which `zone` shows the wall time `wall` (the earlier one when shown twice).
UtcTime instantIn(LocalDateTime wall, const QTimeZone& zone);

// A VTODO's reminder: the first VALARM whose trigger falls at or before the deadline, and how many
// minutes before it. Nothing without a deadline or such an alarm.
struct Reminder {
    icalcomponent* alarm;
    int minutesBefore;
};
std::optional<Reminder> reminderOf(icalcomponent* todo, icalcomponent* calendar,
                                   const QTimeZone& localZone);

// The task fields of a VTODO in `calendar`.
Expected<TaskItem, IcalError> taskOf(icalcomponent* todo, icalcomponent* calendar,
                                     const QTimeZone& localZone);

}  // namespace zephron::sync
