/*
 * Writes tasks into libical component trees and prints them, either as new calendars or as changes
 * to an existing copy. Both ways end in applyTask(), which takes the earlier reading of the task
 * as `before`: with none it writes the whole task, with one it rewrites the time stamps and the
 * fields that differ. updateTask() finds the VTODO by its UID and reads it through taskOf() before
 * changing anything. Whatever is added to a tree belongs to it, so what is taken out must be freed
 * by hand. Errors return before printing, so no half-changed text comes out.
 */
#include "features/sync/ical_support.h"

namespace zephron::sync {

using namespace std::chrono;

namespace {

constexpr char productId[] = "-//Zephron//Zephron tasks//EN";

void removeAll(icalcomponent* component, icalproperty_kind kind) {
    // Asks for the first property again on each round, because the one just found is gone by then.
    // Removing only detaches it, so it also has to be freed.
    while (icalproperty* property = icalcomponent_get_first_property(component, kind)) {
        icalcomponent_remove_property(component, property);
        icalproperty_free(property);
    }
}

// Puts `property` in place of every property of its kind.
void replace(icalcomponent* component, icalproperty* property) {
    // The kind comes from the new property itself. That property must not be in the component yet,
    // or it would be freed here and then added.
    removeAll(component, icalproperty_isa(property));
    icalcomponent_add_property(component, property);
}

icaltimetype utcTime(UtcTime instant) {
    // The UTC zone attached here is what makes libical print the time with a trailing Z. The 0
    // says it is a time, not a date alone.
    return icaltime_from_timet_with_zone(time_t(instant.time_since_epoch().count()), 0,
                                         icaltimezone_get_utc_timezone());
}

// A wall time without a zone, to be given a TZID.
icaltimetype floatingTime(LocalDateTime wall) {
    const auto day = floor<days>(wall);
    const year_month_day date{day};
    const hh_mm_ss clock{floor<seconds>(wall - day)};
    // Starting from the null time leaves the zone unset, so the value prints without a Z and the
    // TZID parameter can name its zone.
    icaltimetype time = icaltime_null_time();
    time.year = int(date.year());
    time.month = int(unsigned(date.month()));
    time.day = int(unsigned(date.day()));
    time.hour = int(clock.hours().count());
    time.minute = int(clock.minutes().count());
    time.second = int(clock.seconds().count());
    return time;
}

// libical's zone for the local zone's IANA name, when it has one with a VTIMEZONE (not UTC).
icaltimezone* libicalZone(const QTimeZone& zone) {
    const QByteArray id = zone.id();
    if (id.isEmpty()) return nullptr;
    icaltimezone* builtin = icaltimezone_get_builtin_timezone(id.constData());
    // A null result tells setDue() to write the deadline in UTC and addNewTask() to add no
    // VTIMEZONE.
    if (builtin == nullptr || builtin == icaltimezone_get_utc_timezone() ||
        icaltimezone_get_component(builtin) == nullptr) {
        return nullptr;
    }
    return builtin;
}

// The VTIMEZONE of the local zone in the calendar, under the plain IANA name that DUE's TZID uses.
void ensureTimezone(icalcomponent* calendar, icaltimezone* builtin, const QByteArray& id) {
    // A VTIMEZONE already there under this name is kept as it is, so calling this for each task of
    // a calendar adds it once.
    if (icalcomponent_get_timezone(calendar, id.constData()) != nullptr) return;
    // The built-in component belongs to libical, so a clone is renamed and added. Its TZID must
    // equal the one on DUE, or readers could not match the two.
    icalcomponent* vtimezone = icalcomponent_new_clone(icaltimezone_get_component(builtin));
    replace(vtimezone, icalproperty_new_tzid(id.constData()));
    icalcomponent_add_component(calendar, vtimezone);
}

// DUE as the local wall time with the local zone's TZID, or in UTC where libical has no VTIMEZONE
// for the zone (UTC itself, a zone without an IANA name).
void setDue(icalcomponent* calendar, icalcomponent* todo, LocalDateTime wall,
            const QTimeZone& zone) {
    icalproperty* due = nullptr;
    if (icaltimezone* builtin = libicalZone(zone)) {
        // With Europe/Berlin as the zone, a wall time of 18:00 is written as 18:00 with
        // TZID=Europe/Berlin, next to a VTIMEZONE of that name.
        ensureTimezone(calendar, builtin, zone.id());
        due = icalproperty_new_due(floatingTime(wall));
        icalproperty_add_parameter(due, icalparameter_new_tzid(zone.id().constData()));
    } else {
        // Without a VTIMEZONE to point to, the wall time is turned into its instant, which needs
        // no zone definition.
        due = icalproperty_new_due(utcTime(instantIn(wall, zone)));
    }
    replace(todo, due);
}

void setStatus(icalcomponent* todo, const TaskItem& task, UtcTime now) {
    // PERCENT-COMPLETE is adjusted only where the VTODO already has one; it is not added.
    icalproperty* percent = icalcomponent_get_first_property(todo, ICAL_PERCENTCOMPLETE_PROPERTY);
    if (task.completed) {
        replace(todo, icalproperty_new_status(ICAL_STATUS_COMPLETED));
        replace(todo, icalproperty_new_completed(utcTime(task.completedAt.value_or(now))));
        if (percent != nullptr) icalproperty_set_percentcomplete(percent, 100);
    } else {
        replace(todo, icalproperty_new_status(ICAL_STATUS_NEEDSACTION));
        removeAll(todo, ICAL_COMPLETED_PROPERTY);
        // A reopened task must not go on claiming 100 percent. Another value, such as 40, is left
        // alone.
        if (percent != nullptr && icalproperty_get_percentcomplete(percent) == 100) {
            removeAll(todo, ICAL_PERCENTCOMPLETE_PROPERTY);
        }
    }
}

// The rule as libical writes it; nothing when the text is no rule.
std::optional<std::string> normalisedRule(const std::string& text) {
    icalrecurrencetype rule = icalrecurrencetype_from_string(text.c_str());
    // libical reports text it cannot read as a rule without a frequency.
    if (rule.freq == ICAL_NO_RECURRENCE) return std::nullopt;
    char* printed = icalrecurrencetype_as_string_r(&rule);
    std::string normalised = printed != nullptr ? printed : "";
    icalmemory_free_buffer(printed);
    return normalised;
}

icalproperty* triggerBefore(int minutesBefore) {
    icaltriggertype trigger{};
    trigger.time = icaltime_null_time();
    // The offset is in seconds and negative for a time before the deadline: 15 minutes give -900.
    // The null time above marks the trigger as relative.
    trigger.duration = icaldurationtype_from_int(-minutesBefore * 60);
    icalproperty* property = icalproperty_new_trigger(trigger);
    // Without RELATED=END the offset would count from DTSTART when another program reads it, as
    // would minutesBeforeDue().
    icalproperty_add_parameter(property, icalparameter_new_related(ICAL_RELATED_END));
    return property;
}

void setReminder(icalcomponent* todo, const std::optional<Reminder>& existing,
                 const TaskItem& task) {
    if (!task.reminderMinutesBefore) {
        if (existing) {
            // Removing the alarm only takes it out of the VTODO. Freeing it ends the use of the
            // pointer held in `existing`.
            icalcomponent_remove_component(todo, existing->alarm);
            icalcomponent_free(existing->alarm);
        }
        return;
    }
    if (existing) {
        // Only the trigger is exchanged, so the alarm's action, description and other properties
        // stay as they were.
        replace(existing->alarm, triggerBefore(*task.reminderMinutesBefore));
        return;
    }
    icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalcomponent_add_property(
        alarm,
        icalproperty_new_description(task.summary.empty() ? "Reminder" : task.summary.c_str()));
    icalcomponent_add_property(alarm, triggerBefore(*task.reminderMinutesBefore));
    icalcomponent_add_component(todo, alarm);
}

// Writes the fields of `task` that differ from `before` (all of them when there is no before).
Expected<Done, IcalError> applyTask(icalcomponent* calendar, icalcomponent* todo,
                                    const TaskItem& task, const std::optional<TaskItem>& before,
                                    const IcalWriteContext& context) {
    // The rule is checked before the VTODO is touched, so a bad one returns with none of the
    // fields written.
    std::optional<std::string> rule;
    if (task.rrule) {
        rule = normalisedRule(*task.rrule);
        if (!rule) return IcalError{"\"" + *task.rrule + "\" is no recurrence rule."};
    }
    // The alarm that is the reminder is found against the deadline it was set for.
    const std::optional<Reminder> reminder =
        before ? reminderOf(todo, calendar, context.localZone) : std::nullopt;
    // Takes a pointer to a TaskItem member. Without `before` it is true for any field, and the
    // short circuit keeps the empty optional from being read.
    const auto differs = [&](auto field) { return !before || task.*field != (*before).*field; };

    replace(todo, icalproperty_new_dtstamp(utcTime(context.now)));
    // A `lastModified` equal to the copy's is no news about this change, so the current instant is
    // stamped instead.
    const bool newModification = task.lastModified && differs(&TaskItem::lastModified);
    replace(todo, icalproperty_new_lastmodified(
                      utcTime(newModification ? *task.lastModified : context.now)));
    // On an update without a `created` time, or with the same one, the CREATED in the copy stays.
    if (task.created && differs(&TaskItem::created)) {
        replace(todo, icalproperty_new_created(utcTime(*task.created)));
    } else if (!before) {
        replace(todo, icalproperty_new_created(utcTime(context.now)));
    }
    if (differs(&TaskItem::summary)) replace(todo, icalproperty_new_summary(task.summary.c_str()));
    if (differs(&TaskItem::description)) {
        // Removed first and added only when present, so a description that was cleared leaves no
        // property behind.
        removeAll(todo, ICAL_DESCRIPTION_PROPERTY);
        if (task.description) {
            icalcomponent_add_property(todo,
                                       icalproperty_new_description(task.description->c_str()));
        }
    }
    const bool dueChanged = differs(&TaskItem::due);
    // An unchanged deadline is not rewritten, which keeps a DUE given as a date or in another zone
    // in its own form.
    if (dueChanged) {
        removeAll(todo, ICAL_DUE_PROPERTY);
        if (task.due) setDue(calendar, todo, *task.due, context.localZone);
    }
    // A missing `completedAt` alone is not a change, so the COMPLETED time in the copy survives
    // when the task does not know it.
    if (differs(&TaskItem::completed) || (task.completedAt && differs(&TaskItem::completedAt))) {
        setStatus(todo, task, context.now);
    }
    // Both sides are texts as libical writes them, so the same rule spelled in another way does
    // not count as a change.
    if (!before || rule != before->rrule) {
        removeAll(todo, ICAL_RRULE_PROPERTY);
        if (rule) {
            icalcomponent_add_property(
                todo, icalproperty_new_rrule(icalrecurrencetype_from_string(rule->c_str())));
        }
    }
    // A reminder kept through a change of the deadline is written again relative to the new one:
    // an alarm at a fixed time would no longer be that many minutes before it.
    if (differs(&TaskItem::reminderMinutesBefore) || (dueChanged && task.reminderMinutesBefore)) {
        setReminder(todo, reminder, task);
    }
    return Done{};
}

}  // namespace

namespace {

// An empty VCALENDAR of this program's making.
ComponentPtr newCalendar() {
    ComponentPtr calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(productId));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    return calendar;
}

// Adds `task` to `calendar` as a new VTODO, with the local zone's VTIMEZONE once for a deadline.
Expected<Done, IcalError> addNewTask(icalcomponent* calendar, const TaskItem& task,
                                     const IcalWriteContext& context) {
    if (task.uid.empty()) return IcalError{"A task needs a UID."};
    // Done before the VTODO is added, so that the VTIMEZONE stands ahead of it in the file.
    // setDue() then finds it in place.
    if (task.due) {
        if (icaltimezone* builtin = libicalZone(context.localZone)) {
            ensureTimezone(calendar, builtin, context.localZone.id());
        }
    }
    icalcomponent* todo = icalcomponent_new(ICAL_VTODO_COMPONENT);
    // The calendar owns the VTODO from here on, so an error in applyTask() needs no cleanup of its
    // own.
    icalcomponent_add_component(calendar, todo);
    icalcomponent_add_property(todo, icalproperty_new_uid(task.uid.c_str()));
    return applyTask(calendar, todo, task, std::nullopt, context);
}

}  // namespace

Expected<std::string, IcalError> writeNewTask(const TaskItem& task,
                                              const IcalWriteContext& context) {
    ComponentPtr calendar = newCalendar();
    auto added = addNewTask(calendar.get(), task, context);
    if (!added.ok()) return added.error();
    return printIcalendar(calendar.get());
}

Expected<std::string, IcalError> writeTaskCalendar(const std::optional<std::string>& calendarName,
                                                   const std::vector<TaskItem>& tasks,
                                                   const IcalWriteContext& context) {
    ComponentPtr calendar = newCalendar();
    if (calendarName) {
        icalproperty* name = icalproperty_new_x(calendarName->c_str());
        icalproperty_set_x_name(name, "X-WR-CALNAME");
        icalcomponent_add_property(calendar.get(), name);
    }
    for (const TaskItem& task : tasks) {
        auto added = addNewTask(calendar.get(), task, context);
        // One task that fails ends the whole export; the calendar built so far is freed on return.
        if (!added.ok()) return added.error();
    }
    return printIcalendar(calendar.get());
}

Expected<std::string, IcalError> updateTask(std::string_view lastServerCopy, const TaskItem& task,
                                            const IcalWriteContext& context) {
    auto parsed = parseIcalendar(lastServerCopy);
    if (!parsed.ok()) return parsed.error();
    for (icalcomponent* calendar : calendarsOf(parsed.value().get())) {
        for (icalcomponent* todo : tasksOf(calendar)) {
            const char* uid = icalcomponent_get_uid(todo);
            if (uid == nullptr || task.uid != uid) continue;
            auto before = taskOf(todo, calendar, context.localZone);
            // The copy as it reads now is the yardstick for applyTask(), so it is taken before
            // SEQUENCE or any field changes.
            if (!before.ok()) return before.error();
            if (icalproperty* sequence =
                    icalcomponent_get_first_property(todo, ICAL_SEQUENCE_PROPERTY)) {
                // A SEQUENCE of 3 becomes 4; a VTODO without one gets none.
                icalproperty_set_sequence(sequence, icalproperty_get_sequence(sequence) + 1);
            }
            auto applied = applyTask(calendar, todo, task, std::move(before).value(), context);
            if (!applied.ok()) return applied.error();
            // Prints the whole parsed tree, not just this calendar, so everything beside the task
            // goes back too. The first VTODO with the UID ends the search.
            return printIcalendar(parsed.value().get());
        }
    }
    return IcalError{"The server's copy holds no task with the UID " + task.uid + "."};
}

}  // namespace zephron::sync
