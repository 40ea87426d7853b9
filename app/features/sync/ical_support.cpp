/*
 * Parses and prints iCalendar text through libical and works out what the times and alarms in it
 * mean. parseIcalendar() gives back an owned tree; the raw component pointers that calendarsOf(),
 * tasksOf() and reminderOf() hand out point into it and last only as long as it does.
 * resolveTime() turns a property into an instant and a local wall time, trying UTC, the file's own
 * VTIMEZONE, a zone known by name and at last the local zone. reminderOf() resolves DUE first and
 * measures the alarms against it.
 */
#include "features/sync/ical_support.h"

#include <QDateTime>
#include <mutex>

namespace zephron::sync {

using namespace std::chrono;

namespace {

// libical's default in some builds is to abort on an error; a bad file must come back as a value.
void quietLibical() {
    static std::once_flag once;
    std::call_once(once, [] { icalerror_set_errors_are_fatal(0); });
}

// Searches depth first and returns the first fault text it meets: the component's own properties,
// then its children in order. An empty result means no error property with a text was found.
std::string errorsOf(icalcomponent* component) {
    for (icalproperty* error = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY);
         error != nullptr;
         error = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY)) {
        if (const char* text = icalproperty_get_xlicerror(error)) return text;
    }
    for (icalcomponent* child = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT);
         child != nullptr;
         child = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        std::string found = errorsOf(child);
        if (!found.empty()) return found;
    }
    return {};
}

}  // namespace

Expected<ComponentPtr, IcalError> parseIcalendar(std::string_view text) {
    quietLibical();
    // libical reads up to a terminating null, which a string_view need not have.
    const std::string terminated(text);
    ComponentPtr root(icalparser_parse_string(terminated.c_str()));
    if (!root) return IcalError{"The text is no iCalendar data."};
    const icalcomponent_kind kind = icalcomponent_isa(root.get());
    // libical puts several top-level components under an XROOT, so that kind passes here; whether
    // it holds a calendar is checked further down.
    if (kind != ICAL_VCALENDAR_COMPONENT && kind != ICAL_XROOT_COMPONENT) {
        return IcalError{"The text holds no VCALENDAR."};
    }
    if (icalcomponent_count_errors(root.get()) > 0) {
        return IcalError{"The iCalendar data is damaged: " + errorsOf(root.get())};
    }
    // An XROOT may hold nothing but other components. After this check a successful result has at
    // least one calendar.
    if (calendarsOf(root.get()).empty()) return IcalError{"The text holds no VCALENDAR."};
    return root;
}

std::vector<icalcomponent*> calendarsOf(icalcomponent* root) {
    if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) return {root};
    std::vector<icalcomponent*> calendars;
    for (icalcomponent* child = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT);
         child != nullptr;
         child = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT)) {
        calendars.push_back(child);
    }
    return calendars;
}

std::string printIcalendar(icalcomponent* root) {
    char* printed = icalcomponent_as_ical_string_r(root);
    std::string text = printed != nullptr ? printed : "";
    // The _r call hands its buffer to the caller, so it is freed once the string has its copy.
    icalmemory_free_buffer(printed);
    return text;
}

std::vector<icalcomponent*> tasksOf(icalcomponent* calendar) {
    // Gathered into a list first, because libical keeps the position of such a walk inside the
    // component, where a caller's own walk over the calendar would move it.
    std::vector<icalcomponent*> tasks;
    for (icalcomponent* todo = icalcomponent_get_first_component(calendar, ICAL_VTODO_COMPONENT);
         todo != nullptr; todo = icalcomponent_get_next_component(calendar, ICAL_VTODO_COMPONENT)) {
        if (icalcomponent_get_first_property(todo, ICAL_RECURRENCEID_PROPERTY) == nullptr) {
            tasks.push_back(todo);
        }
    }
    return tasks;
}

UtcTime instantIn(LocalDateTime wall, const QTimeZone& zone) {
    const auto day = floor<days>(wall);
    const year_month_day date{day};
    // Flooring to days keeps this part non-negative even before 1970. It stays under 86,400,000
    // milliseconds, which fits the int that QTime takes: 23:59 gives 86,340,000.
    const auto sinceMidnight = floor<seconds>(wall - day);
    const QDateTime shown(
        QDate(int(date.year()), int(unsigned(date.month())), int(unsigned(date.day()))),
        QTime::fromMSecsSinceStartOfDay(int(duration_cast<milliseconds>(sinceMidnight).count())),
        zone);
    return UtcTime(seconds(shown.toSecsSinceEpoch()));
}

namespace {

// Takes the fields as they are written and ignores any zone. resolveTime() turns away null and
// invalid times before it calls this.
LocalDateTime wallOf(const icaltimetype& time) {
    const auto day = local_days(year_month_day(year(time.year), month(unsigned(time.month)),
                                               std::chrono::day(unsigned(time.day))));
    if (time.is_date) return LocalDateTime(day + hours(23) + minutes(59));
    return LocalDateTime(day + hours(time.hour) + minutes(time.minute) + seconds(time.second));
}

// The zone a TZID names where the file has no VTIMEZONE for it: libical's own zones by IANA name
// (with or without its prefix), else Qt's by IANA or Windows name.
std::optional<QTimeZone> zoneNamed(const char* tzid) {
    if (icaltimezone* builtin = icaltimezone_get_builtin_timezone_from_tzid(tzid)) {
        // The location is the plain IANA name, which Qt can look up where it would not know a
        // prefixed TZID. A name libical does not know goes to Qt unchanged.
        tzid = icaltimezone_get_location(builtin);
    }
    QTimeZone zone{QByteArray(tzid)};
    if (!zone.isValid()) {
        // For example, "W. Europe Standard Time" becomes "Europe/Berlin". An unknown name gives an
        // empty id, and the zone stays invalid.
        const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(QByteArray(tzid));
        if (!iana.isEmpty()) zone = QTimeZone(iana);
    }
    if (zone.isValid()) return zone;
    return std::nullopt;
}

}  // namespace

std::optional<ResolvedTime> resolveTime(icalproperty* property, icalcomponent* calendar,
                                        const QTimeZone& localZone) {
    const icaltimetype time = icalvalue_get_datetimedate(icalproperty_get_value(property));
    if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time)) return std::nullopt;
    const LocalDateTime wall = wallOf(time);
    // A date has no time of day to convert, so its 23:59 is taken in the local zone before UTC or
    // a TZID is considered.
    if (time.is_date) return ResolvedTime{instantIn(wall, localZone), wall};

    std::optional<UtcTime> instant;
    if (icaltime_is_utc(time)) {
        instant = UtcTime(seconds(icaltime_as_timet_with_zone(time, nullptr)));
    } else if (icalparameter* tzid =
                   icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER)) {
        const char* name = icalparameter_get_tzid(tzid);
        // The file's own definition comes before a zone of the same name known here, as it carries
        // the rules the file was written with.
        icaltimezone* inFile = icalcomponent_get_timezone(calendar, name);
        if (inFile != nullptr) {
            instant = UtcTime(seconds(icaltime_as_timet_with_zone(time, inFile)));
        } else if (const auto zone = zoneNamed(name)) {
            instant = instantIn(wall, *zone);
        }
    }
    // Floating, or in a zone nobody knows: the wall time as written.
    if (!instant) return ResolvedTime{instantIn(wall, localZone), wall};
    // The wall time is worked out anew from the instant: 09:00 in New York in July is 13:00 UTC,
    // so with Berlin as the local zone it becomes 15:00.
    return ResolvedTime{*instant, localTimeIn(*instant, localZone)};
}

namespace {

std::optional<int> minutesBeforeDue(icalcomponent* alarm, icalcomponent* todo,
                                    icalcomponent* calendar, const ResolvedTime& due,
                                    const QTimeZone& localZone) {
    icalproperty* triggerProperty = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
    if (triggerProperty == nullptr) return std::nullopt;
    const icaltriggertype trigger = icalproperty_get_trigger(triggerProperty);
    std::optional<UtcTime> at;
    // A trigger holds either an absolute time or a duration; a null time means the duration
    // counts. The absolute time is read as UTC.
    if (!icaltime_is_null_time(trigger.time)) {
        at = UtcTime(seconds(icaltime_as_timet_with_zone(trigger.time, nullptr)));
    } else {
        const seconds offset(icaldurationtype_as_int(trigger.duration));
        icalparameter* related =
            icalproperty_get_first_parameter(triggerProperty, ICAL_RELATED_PARAMETER);
        // Without a RELATED parameter a trigger counts from the start, which is iCalendar's
        // default.
        const bool fromEnd =
            related != nullptr && icalparameter_get_related(related) == ICAL_RELATED_END;
        icalproperty* start = icalcomponent_get_first_property(todo, ICAL_DTSTART_PROPERTY);
        const auto startTime =
            fromEnd || start == nullptr ? std::nullopt : resolveTime(start, calendar, localZone);
        // With DTSTART 10:00, DUE 12:00 and a trigger of -PT15M, the alarm falls at 09:45 and the
        // result is 135. With RELATED=END it falls at 11:45 and the result is 15.
        at = (startTime ? startTime->instant : due.instant) + offset;
    }
    // Whole minutes only: an alarm 90 seconds before the deadline gives 1. One ten minutes after
    // it gives -10 and is turned down.
    const auto before = duration_cast<minutes>(due.instant - *at);
    if (before.count() < 0) return std::nullopt;
    return int(before.count());
}

}  // namespace

std::optional<Reminder> reminderOf(icalcomponent* todo, icalcomponent* calendar,
                                   const QTimeZone& localZone) {
    icalproperty* dueProperty = icalcomponent_get_first_property(todo, ICAL_DUE_PROPERTY);
    const auto due = dueProperty ? resolveTime(dueProperty, calendar, localZone) : std::nullopt;
    if (!due) return std::nullopt;
    for (icalcomponent* alarm = icalcomponent_get_first_component(todo, ICAL_VALARM_COMPONENT);
         alarm != nullptr; alarm = icalcomponent_get_next_component(todo, ICAL_VALARM_COMPONENT)) {
        // Alarms that do not qualify are passed over. The pointer to the first that does is kept,
        // so that a writer can change that very alarm and leave the others alone.
        if (const auto minutes = minutesBeforeDue(alarm, todo, calendar, *due, localZone)) {
            return Reminder{alarm, *minutes};
        }
    }
    return std::nullopt;
}

}  // namespace zephron::sync
