/*
 * Reads iCalendar text into plain task values with libical. readTasks parses the text, then hands
 * each task component of each calendar to taskOf, which copies the fields out as values of their
 * own. The due time is kept as local wall time, the other times as instants. The first task that
 * fails ends the whole read with its error, and the tasks read before it are dropped.
 */
#include <cstring>

#include "features/sync/ical_support.h"

namespace zephron::sync {

namespace {

// Keeps a missing text (null) apart from an empty one, which stays present.
std::optional<std::string> textOf(const char* text) {
    if (text == nullptr) return std::nullopt;
    return std::string(text);
}

// Gives nothing both when the property is absent and when its time cannot be resolved.
std::optional<UtcTime> instantOf(icalcomponent* todo, icalproperty_kind kind,
                                 icalcomponent* calendar, const QTimeZone& localZone) {
    icalproperty* property = icalcomponent_get_first_property(todo, kind);
    if (property == nullptr) return std::nullopt;
    const auto time = resolveTime(property, calendar, localZone);
    if (!time) return std::nullopt;
    return time->instant;
}

std::optional<std::string> calendarNameOf(icalcomponent* calendar) {
    // libical keeps the position of this walk inside the component, so the loop must not start
    // another property walk on the same calendar.
    for (icalproperty* property = icalcomponent_get_first_property(calendar, ICAL_X_PROPERTY);
         property != nullptr;
         property = icalcomponent_get_next_property(calendar, ICAL_X_PROPERTY)) {
        const char* name = icalproperty_get_x_name(property);
        if (name != nullptr && std::strcmp(name, "X-WR-CALNAME") == 0) {
            return textOf(icalproperty_get_x(property));
        }
    }
    return std::nullopt;
}

}  // namespace

Expected<TaskItem, IcalError> taskOf(icalcomponent* todo, icalcomponent* calendar,
                                     const QTimeZone& localZone) {
    TaskItem task;
    const char* uid = icalcomponent_get_uid(todo);
    // An empty UID counts as missing.
    if (uid == nullptr || *uid == '\0') return IcalError{"A VTODO has no UID."};
    task.uid = uid;
    task.summary = textOf(icalcomponent_get_summary(todo)).value_or(std::string());
    task.description = textOf(icalcomponent_get_description(todo));
    if (icalproperty* due = icalcomponent_get_first_property(todo, ICAL_DUE_PROPERTY)) {
        // A due time that cannot be resolved leaves the task without one and does not fail the
        // read.
        if (const auto time = resolveTime(due, calendar, localZone)) task.due = time->localWall;
    }
    const bool hasStatus = icalcomponent_get_first_property(todo, ICAL_STATUS_PROPERTY) != nullptr;
    task.completedAt = instantOf(todo, ICAL_COMPLETED_PROPERTY, calendar, localZone);
    // STATUS decides when it is there: a task with a COMPLETED time but STATUS:NEEDS-ACTION is not
    // completed. Without a STATUS, a readable COMPLETED time is enough.
    task.completed = hasStatus ? icalcomponent_get_status(todo) == ICAL_STATUS_COMPLETED
                               : task.completedAt.has_value();
    task.created = instantOf(todo, ICAL_CREATED_PROPERTY, calendar, localZone);
    task.lastModified = instantOf(todo, ICAL_LASTMODIFIED_PROPERTY, calendar, localZone);
    if (icalproperty* rule = icalcomponent_get_first_property(todo, ICAL_RRULE_PROPERTY)) {
        icalrecurrencetype recurrence = icalproperty_get_rrule(rule);
        // The _r form returns a buffer the caller owns, so textOf copies it before it is freed.
        char* text = icalrecurrencetype_as_string_r(&recurrence);
        task.rrule = textOf(text);
        icalmemory_free_buffer(text);
    }
    if (const auto reminder = reminderOf(todo, calendar, localZone)) {
        task.reminderMinutesBefore = reminder->minutesBefore;
    }
    return task;
}

Expected<TaskCalendar, IcalError> readTasks(std::string_view icalendar,
                                            const QTimeZone& localZone) {
    auto parsed = parseIcalendar(icalendar);
    if (!parsed.ok()) return parsed.error();
    TaskCalendar result;
    for (icalcomponent* calendar : calendarsOf(parsed.value().get())) {
        // The first calendar that has a name gives it; later names are ignored.
        if (!result.calendarName) result.calendarName = calendarNameOf(calendar);
        for (icalcomponent* todo : tasksOf(calendar)) {
            auto task = taskOf(todo, calendar, localZone);
            if (!task.ok()) return task.error();
            result.tasks.push_back(std::move(task).value());
        }
    }
    return result;
}

}  // namespace zephron::sync
