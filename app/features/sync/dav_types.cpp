/*
 * Decides from a calendar's listed properties whether it can hold tasks and which mark shows a
 * change.
 */
#include "features/sync/dav_types.h"

#include <algorithm>

namespace zephron::sync {

bool CalendarCollection::holdsTasks() const {
    return components.empty() ||
           std::find(components.begin(), components.end(), "VTODO") != components.end();
}

std::string CalendarCollection::changeMark() const {
    // A token that is present but empty still wins over the ctag.
    if (syncToken) return *syncToken;
    return ctag.value_or(std::string());
}

}  // namespace zephron::sync
