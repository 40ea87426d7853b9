#include "records/local_time.h"

#include <QDateTime>
#include <cstdio>
#include <optional>

namespace zephron {

using namespace std::chrono;

LocalDateTime localNow() {
    return localTimeIn(floor<microseconds>(system_clock::now()), QTimeZone::systemTimeZone());
}

LocalDateTime localTimeIn(sys_time<microseconds> utc, const QTimeZone& zone) {
    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(
        duration_cast<milliseconds>(utc.time_since_epoch()).count(), zone);
    return LocalDateTime{utc.time_since_epoch() + seconds(instant.offsetFromUtc())};
}

sys_time<microseconds> instantOf(LocalDateTime local) {
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QTimeZone utc = QTimeZone::utc();
    const auto atUtc = [&utc](sys_seconds instant) {
        return QDateTime::fromSecsSinceEpoch(instant.time_since_epoch().count(), utc);
    };
    const auto offsetAt = [&](sys_seconds instant) {
        return seconds(zone.offsetFromUtc(atUtc(instant)));
    };
    const auto wall = floor<seconds>(local);
    const sys_seconds wallAsUtc{wall.time_since_epoch()};
    // The local time is shown at the instant `wall - offset` for each offset in force then. The
    // offsets in force a day either side and at the wall time read as UTC are every offset the
    // zone can show it with, for no zone changes its offset twice within two days.
    const seconds before = offsetAt(wallAsUtc - days{1});
    const seconds after = offsetAt(wallAsUtc + days{1});
    std::optional<sys_seconds> earliest;
    for (const seconds offset : {before, offsetAt(wallAsUtc), after}) {
        const sys_seconds shown = wallAsUtc - offset;
        if (offsetAt(shown) == offset && (!earliest || shown < *earliest)) earliest = shown;
    }
    if (earliest) return *earliest + (local - wall);
    // A time the clock skipped when it was put forward: the first valid time after it is the one
    // the clock jumped to, at the instant of the change. That change lies after the instant the
    // wall time would be with the later offset, at which the earlier offset is still in force.
    const QDateTime change = zone.nextTransition(atUtc(wallAsUtc - after)).atUtc;
    return sys_time<microseconds>(milliseconds(change.toMSecsSinceEpoch()));
}

std::string localDateTimeText(LocalDateTime time) {
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    const auto micros = clock.subseconds().count();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d.%03d", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                  int(clock.minutes().count()), int(clock.seconds().count()), int(micros / 1000));
    std::string result = text;
    if (micros % 1000 != 0) {
        std::snprintf(text, sizeof text, "%03d", int(micros % 1000));
        result += text;
    }
    return result;
}

std::string localDateText(LocalDateTime time) { return localDateTimeText(time).substr(0, 10); }

}  // namespace zephron
