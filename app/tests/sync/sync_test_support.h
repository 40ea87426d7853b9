#pragma once
// What the sync protocol's tests share: wall times and instants written as dates, the machine's
// time zone set for one test, and a look inside an iCalendar text through libical.

#include <QTimeZone>
#include <chrono>
#include <libical/ical.h>
#include <memory>
#include <string>

#include "../support/scoped_system_zone.h"
#include "features/sync/ical_tasks.h"

namespace zephron::sync::testing {

inline LocalDateTime wallTime(int y, unsigned m, unsigned d, int hour, int minute) {
    using namespace std::chrono;
    return LocalDateTime(local_days(year(y) / month(m) / day(d)) + hours(hour) + minutes(minute));
}

inline UtcTime utc(int y, unsigned m, unsigned d, int hour, int minute) {
    using namespace std::chrono;
    return UtcTime(sys_days(year(y) / month(m) / day(d)) + hours(hour) + minutes(minute));
}

using zephron::zonetest::ScopedSystemZone;

struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

inline Component parsed(const std::string& text) {
    return Component(icalparser_parse_string(text.c_str()));
}

// The first VTODO of a parsed VCALENDAR.
inline icalcomponent* todoOf(const Component& calendar) {
    return icalcomponent_get_first_component(calendar.get(), ICAL_VTODO_COMPONENT);
}

inline int countOf(icalcomponent* component, icalproperty_kind kind) {
    return icalcomponent_count_properties(component, kind);
}

inline std::string propertyText(icalcomponent* component, icalproperty_kind kind) {
    icalproperty* property = icalcomponent_get_first_property(component, kind);
    if (property == nullptr) return {};
    char* text = icalproperty_as_ical_string_r(property);
    std::string result = text;
    icalmemory_free_buffer(text);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
    return result;
}

// Every value of a property, joined by commas: libical splits "CATEGORIES:a,b" into a property
// for each value.
inline std::string allValues(icalcomponent* component, icalproperty_kind kind) {
    std::string values;
    for (icalproperty* property = icalcomponent_get_first_property(component, kind);
         property != nullptr; property = icalcomponent_get_next_property(component, kind)) {
        if (!values.empty()) values += ',';
        values += icalproperty_get_value_as_string(property);
    }
    return values;
}

}  // namespace zephron::sync::testing
