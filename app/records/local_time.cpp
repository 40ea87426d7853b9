#include "records/local_time.h"

#include <QDateTime>
#include <cstdio>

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
    const auto day = floor<days>(local);
    const year_month_day date{day};
    const auto sinceMidnight = duration_cast<milliseconds>(local - day);
    const QDateTime shown(
        QDate(int(date.year()), int(unsigned(date.month())), int(unsigned(date.day()))),
        QTime::fromMSecsSinceStartOfDay(int(sinceMidnight.count())), QTimeZone::systemTimeZone());
    const auto wholeMilliseconds = floor<milliseconds>(local);
    return sys_time<microseconds>(milliseconds(shown.toMSecsSinceEpoch())) +
           (local - wholeMilliseconds);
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
