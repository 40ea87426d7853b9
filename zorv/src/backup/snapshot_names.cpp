// Snapshot names and the retention rule: pure functions of names and times.

#include <algorithm>
#include <charconv>
#include <set>

#include "platform/local_time.h"
#include "zorv/snapshots.h"

namespace zorv {

namespace {

using namespace std::chrono;

// The number spelt by exactly `width` digits of `text` from `at`.
std::optional<unsigned> digitsAt(std::string_view text, std::size_t at, std::size_t width) {
    // Checked before the loop, so the loop never reads past the end of a short text.
    if (text.size() < at + width) return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return value;
}

// Drops the time of day and the sequence, so snapshots of one day compare equal by date.
sys_days dayOf(const SnapshotTime& time) {
    return sys_days(year(time.year) / month(time.month) / day(time.day));
}

// The Monday that begins the week of `date`.
sys_days weekOf(sys_days date) { return date - days((weekday(date).iso_encoding() + 6) % 7); }

}  // namespace

// Folders whose names do not parse are neither listed nor put up for retention, so a looser parse
// here would expose them to deletion.
std::optional<SnapshotTime> parseSnapshotName(std::string_view name) {
    // yyyy-MM-dd-HHmmss, then "-N" for N ≥ 2.
    constexpr std::size_t kBaseLength = 17;
    if (name.size() < kBaseLength || name[4] != '-' || name[7] != '-' || name[10] != '-') {
        return std::nullopt;
    }
    const auto y = digitsAt(name, 0, 4), mo = digitsAt(name, 5, 2), d = digitsAt(name, 8, 2),
               h = digitsAt(name, 11, 2), mi = digitsAt(name, 13, 2), s = digitsAt(name, 15, 2);
    if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
    SnapshotTime time{static_cast<int>(*y), *mo, *d, *h, *mi, *s, 1};
    // Digits alone are not enough: 2023-02-30 has the right form but is no day of the calendar.
    if (!year_month_day(year(time.year) / month(time.month) / day(time.day)).ok() ||
        time.hour > 23 || time.minute > 59 || time.second > 59) {
        return std::nullopt;
    }
    // A name one character too long still passes the substr below, which yields an empty suffix at
    // the very end of the name; the test for an empty suffix refuses it.
    if (name.size() > kBaseLength) {
        const std::string_view suffix = name.substr(kBaseLength + 1);
        unsigned sequence = 0;
        const auto parsed = std::from_chars(suffix.data(), suffix.data() + suffix.size(), sequence);
        // Each time and sequence has a single spelling: "-1", "-02" and "-2x" are all refused, as
        // is a number too large for unsigned. The empty test must come before suffix[0].
        if (name[kBaseLength] != '-' || suffix.empty() || suffix[0] == '0' ||
            parsed.ec != std::errc() || parsed.ptr != suffix.data() + suffix.size() ||
            sequence < 2) {
            return std::nullopt;
        }
        time.sequence = sequence;
    }
    return time;
}

std::string snapshotName(const SnapshotTime& time) {
    const auto two = [](unsigned n) {
        return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
    };
    // The parser reads exactly four year digits, so 987 is written as 0987.
    std::string year = std::to_string(time.year);
    year.insert(0, year.size() < 4 ? 4 - year.size() : 0, '0');
    std::string name = year + "-" + two(time.month) + "-" + two(time.day) + "-" + two(time.hour) +
                       two(time.minute) + two(time.second);
    if (time.sequence > 1) name += "-" + std::to_string(time.sequence);
    return name;
}

SnapshotTime localSnapshotTime(system_clock::time_point instant) {
    // Rounds towards the earlier second, also for instants before 1970, where a cast would round
    // up.
    const std::int64_t utc = floor<seconds>(instant).time_since_epoch().count();
    // Shifted by the offset so that the calendar arithmetic below yields local fields: 23:30 UTC
    // with an offset of 3600 becomes 00:30 of the next day.
    const sys_seconds local{seconds(utc + platform::localUtcOffsetSeconds(utc))};
    const auto date = floor<days>(local);
    const year_month_day ymd{date};
    const hh_mm_ss time{local - date};
    return SnapshotTime{static_cast<int>(ymd.year()),
                        static_cast<unsigned>(ymd.month()),
                        static_cast<unsigned>(ymd.day()),
                        static_cast<unsigned>(time.hours().count()),
                        static_cast<unsigned>(time.minutes().count()),
                        static_cast<unsigned>(time.seconds().count()),
                        1};
}

std::vector<std::string> snapshotsBeyondRetention(const std::vector<std::string>& names,
                                                  const SnapshotTime& today) {
    constexpr days kDaysKept{7};
    constexpr int kWeeksKept = 4;
    struct Named {
        SnapshotTime time;
        const std::string* name;
    };
    // Holds pointers into `names`, which outlives it.
    std::vector<Named> newestFirst;
    for (const std::string& name : names) {
        if (const auto time = parseSnapshotName(name)) newestFirst.push_back({*time, &name});
    }
    std::ranges::sort(newestFirst, std::greater<>(), &Named::time);

    // By date alone, never by what else there is: a snapshot goes when time has passed it by,
    // not because another was taken.
    const sys_days day = dayOf(today);
    // Today counts as one of the seven days: on 15 May the first day kept is 9 May.
    const sys_days firstDayKept = day - kDaysKept + days(1);
    // The current week counts as one of the four: on Wednesday 15 May 2024 its Monday is 13 May,
    // and the first week kept begins on 22 April.
    const sys_days firstWeekKept = weekOf(day) - weeks(kWeeksKept - 1);
    std::set<sys_days> weeksSeen;
    std::vector<std::string> beyond;
    for (const Named& snapshot : newestFirst) {
        const sys_days date = dayOf(snapshot.time);
        const sys_days week = weekOf(date);
        // The first met of a week is its newest.
        const bool newestOfItsWeek = weeksSeen.insert(week).second;
        // Snapshots kept by day also use up their week's place: on that 15 May, one of 10 May is
        // kept by day, so one of 8 May, in the same week, goes.
        if (date >= firstDayKept || (week >= firstWeekKept && newestOfItsWeek)) continue;
        beyond.push_back(*snapshot.name);
    }
    return beyond;
}

}  // namespace zorv
