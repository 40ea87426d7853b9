#pragma once
// Local wall-clock time with microseconds and its text form, as records store it
// (createdAt, editedAt) and as the deadline rules read "today".

#include <QTimeZone>
#include <chrono>
#include <string>

namespace zephron {

using LocalDateTime = std::chrono::local_time<std::chrono::microseconds>;

// The local wall-clock time now.
LocalDateTime localNow();

// The wall-clock time in `zone` at the instant `utc`: the zone's offset at that instant, daylight
// saving included, added to it.
LocalDateTime localTimeIn(std::chrono::sys_time<std::chrono::microseconds> utc,
                          const QTimeZone& zone);

// The instant at which the system's time zone shows `local`: the earlier one where a clock set
// back shows it twice; for a time the clock skips when it is put forward, the instant it jumps,
// which shows the first valid time after it (02:30 on such a night is judged at 03:00).
std::chrono::sys_time<std::chrono::microseconds> instantOf(LocalDateTime local);

// "yyyy-MM-dd HH:mm:ss.mmm", followed by three more digits when the microseconds are not zero:
// 2024-05-13 14:03:27.123 or 2024-05-13 14:03:27.123456.
std::string localDateTimeText(LocalDateTime time);

// The date part of the text form: "yyyy-MM-dd".
std::string localDateText(LocalDateTime time);

}  // namespace zephron
