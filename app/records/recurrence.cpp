#include "records/recurrence.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "records/deadline_rules.h"

namespace zephron {
namespace {

using namespace std::chrono;

constexpr std::string_view kWeekdays = "MO,TU,WE,TH,FR";
// The first day of the month-end sets: it exists in every month.
constexpr int kFirstMonthEndDay = 28;
constexpr year kLastYear{9999};

// The most days `m` has in any year: February's 29 included.
int longestMonth(int m) { return int(unsigned((year{2000} / month{unsigned(m)} / last).day())); }

bool isValid(const Recurrence& rule) {
    if (rule.interval < 1 || rule.interval > kMaxRepeatInterval) return false;
    const bool monthly = rule.frequency == RepeatFrequency::Monthly;
    const bool yearly = rule.frequency == RepeatFrequency::Yearly;
    if (rule.month && (!yearly || *rule.month < 1 || *rule.month > 12)) return false;
    if (!rule.monthDay) return true;
    if (!monthly && !yearly) return false;
    const int longest = yearly ? (rule.month ? longestMonth(*rule.month) : 0) : 31;
    return *rule.monthDay >= 1 && *rule.monthDay <= longest;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// A decimal number of one to three digits.
std::optional<int> smallNumber(std::string_view text) {
    if (text.empty() || text.size() > 3) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The same after an optional sign, as a day of the month is written.
std::optional<int> signedSmallNumber(std::string_view text) {
    if (text.starts_with('-') || text.starts_with('+')) {
        const auto value = smallNumber(text.substr(1));
        if (!value) return std::nullopt;
        return text[0] == '-' ? -*value : *value;
    }
    return smallNumber(text);
}

bool isWeekdaySet(std::string_view text) {
    auto days = split(text, ',');
    std::sort(days.begin(), days.end());
    std::vector<std::string_view> weekdays = split(kWeekdays, ',');
    std::sort(weekdays.begin(), weekdays.end());
    return days == weekdays;
}

bool isDayName(std::string_view text) {
    for (const std::string_view day : {"MO", "TU", "WE", "TH", "FR", "SA", "SU"}) {
        if (text == day) return true;
    }
    return false;
}

// The day that BYMONTHDAY (and BYSETPOS) name in a month of at most `longest` days: a day of the
// month, -1 for the last (`longest`, the last existing day), or the month-end set from 28 to D
// with BYSETPOS=-1 (D).
std::optional<int> namedDay(std::string_view days, std::optional<std::string_view> setPosition,
                            int longest) {
    if (!setPosition) {
        const auto day = signedSmallNumber(days);
        if (day == -1) return longest;
        if (!day || *day < 1 || *day > longest) return std::nullopt;
        return day;
    }
    if (*setPosition != "-1") return std::nullopt;
    std::vector<int> set;
    for (const std::string_view part : split(days, ',')) {
        const auto day = signedSmallNumber(part);
        if (!day) return std::nullopt;
        set.push_back(*day);
    }
    std::sort(set.begin(), set.end());
    const int day = set.back();
    if (day <= kFirstMonthEndDay || day > longest) return std::nullopt;
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (set[i] != kFirstMonthEndDay + int(i)) return std::nullopt;
    }
    return day;
}

// The day of month `m` of year `y` that `rule` falls on: its day, or the last of a month that is
// shorter; for a rule that names no day, the deadline's, which is not a valid date in a month
// without it (a rule made elsewhere: iCalendar skips those months).
year_month_day dayIn(year y, month m, const Recurrence& rule, day deadlineDay) {
    if (!rule.monthDay) return y / m / deadlineDay;
    return y / m / std::min(day{unsigned(*rule.monthDay)}, (y / m / last).day());
}

}  // namespace

Recurrence repeatFrom(RepeatFrequency frequency, int interval, LocalDateTime deadline) {
    Recurrence rule{frequency, interval, std::nullopt, std::nullopt};
    const year_month_day date{floor<days>(deadline)};
    const int dayOfMonth = int(unsigned(date.day()));
    if (frequency == RepeatFrequency::Monthly && dayOfMonth > kFirstMonthEndDay) {
        rule.monthDay = dayOfMonth;
    }
    if (frequency == RepeatFrequency::Yearly && date.month() == February && dayOfMonth == 29) {
        rule.month = 2;
        rule.monthDay = 29;
    }
    return rule;
}

std::optional<Recurrence> parseRecurrence(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    std::map<std::string_view, std::string_view> parts;
    for (const std::string_view part : split(upper, ';')) {
        const auto equals = part.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        const std::string_view name = part.substr(0, equals);
        if (name != "FREQ" && name != "INTERVAL" && name != "BYDAY" && name != "BYMONTHDAY" &&
            name != "BYMONTH" && name != "BYSETPOS" && name != "WKST") {
            return std::nullopt;
        }
        if (!parts.emplace(name, part.substr(equals + 1)).second) return std::nullopt;
    }
    const auto valueOf = [&](std::string_view name) -> std::optional<std::string_view> {
        const auto found = parts.find(name);
        if (found == parts.end()) return std::nullopt;
        return found->second;
    };
    const auto frequency = valueOf("FREQ");
    const auto interval = valueOf("INTERVAL");
    const auto byDay = valueOf("BYDAY");
    const auto byMonthDay = valueOf("BYMONTHDAY");
    const auto byMonth = valueOf("BYMONTH");
    const auto bySetPosition = valueOf("BYSETPOS");
    const auto weekStart = valueOf("WKST");

    Recurrence rule;
    if (interval) {
        const auto n = smallNumber(*interval);
        if (!n || *n < 1) return std::nullopt;
        rule.interval = *n;
    }
    if (byDay && !isWeekdaySet(*byDay)) return std::nullopt;
    if (weekStart && !isDayName(*weekStart)) return std::nullopt;
    if (bySetPosition && !byMonthDay) return std::nullopt;

    if (frequency == "DAILY" || frequency == "WEEKLY") {
        if (byMonthDay || byMonth) return std::nullopt;
        const bool weekly = frequency == "WEEKLY";
        // Daily on weekdays every other day is not every weekday.
        if (byDay && !weekly && rule.interval != 1) return std::nullopt;
        rule.frequency = byDay    ? RepeatFrequency::Weekdays
                         : weekly ? RepeatFrequency::Weekly
                                  : RepeatFrequency::Daily;
        // Weeks counted from another first day fall elsewhere once they are skipped.
        if (weekStart && *weekStart != "MO" && weekly && rule.interval > 1) return std::nullopt;
        return rule;
    }
    if (frequency == "MONTHLY") {
        if (byDay || byMonth) return std::nullopt;
        rule.frequency = RepeatFrequency::Monthly;
        if (byMonthDay) {
            rule.monthDay = namedDay(*byMonthDay, bySetPosition, 31);
            if (!rule.monthDay) return std::nullopt;
        }
        return rule;
    }
    if (frequency == "YEARLY") {
        // A yearly BYMONTHDAY without BYMONTH falls in every month.
        if (byDay || (byMonthDay && !byMonth)) return std::nullopt;
        rule.frequency = RepeatFrequency::Yearly;
        if (byMonth) {
            rule.month = smallNumber(*byMonth);
            if (!rule.month || *rule.month < 1 || *rule.month > 12) return std::nullopt;
        }
        if (byMonthDay) {
            rule.monthDay = namedDay(*byMonthDay, bySetPosition, longestMonth(*rule.month));
            if (!rule.monthDay) return std::nullopt;
        }
        return rule;
    }
    return std::nullopt;
}

std::optional<std::string> recurrenceText(const Recurrence& rule) {
    if (!isValid(rule)) return std::nullopt;
    static constexpr std::array<std::string_view, 5> kFrequencies = {"DAILY", "WEEKLY", "WEEKLY",
                                                                     "MONTHLY", "YEARLY"};
    std::string text = "FREQ=" + std::string(kFrequencies[std::size_t(rule.frequency)]);
    if (rule.interval > 1) text += ";INTERVAL=" + std::to_string(rule.interval);
    if (rule.frequency == RepeatFrequency::Weekdays) text += ";BYDAY=" + std::string(kWeekdays);
    if (rule.month) text += ";BYMONTH=" + std::to_string(*rule.month);
    if (rule.monthDay && *rule.monthDay <= kFirstMonthEndDay) {
        text += ";BYMONTHDAY=" + std::to_string(*rule.monthDay);
    } else if (rule.monthDay) {
        text += ";BYMONTHDAY=" + std::to_string(kFirstMonthEndDay);
        for (int day = kFirstMonthEndDay + 1; day <= *rule.monthDay; ++day) {
            text += ',';
            text += std::to_string(day);
        }
        text += ";BYSETPOS=-1";
    }
    return text;
}

std::optional<LocalDateTime> nextOccurrence(const Recurrence& rule, LocalDateTime deadline,
                                            LocalDateTime now) {
    if (!isValid(rule)) return std::nullopt;
    const local_days deadlineDay = floor<days>(deadline);
    const auto timeOfDay = deadline - deadlineDay;
    const year_month_day deadlineDate{deadlineDay};
    // The series is counted from a day at most two days before now (for the time of day and a
    // daylight-saving change within them), so that a user away for years is not walked through
    // every occurrence missed.
    const local_days countFrom = std::max(deadlineDay, floor<days>(now) - days{2});
    const year_month_day countDate{countFrom};
    if (countDate.year() > kLastYear) return std::nullopt;
    const std::int64_t n = rule.interval;
    const local_days monday = deadlineDay - (weekday{deadlineDay} - Monday);
    const year_month firstMonth{deadlineDate.year(), deadlineDate.month()};
    const month inMonth = rule.month ? month{unsigned(*rule.month)} : deadlineDate.month();

    // The date of occurrence k: k = 0 falls on the deadline or, for Weekdays, Monthly and Yearly,
    // may fall before it or after it. Not a valid date where a month has no such day.
    const auto occurrence = [&](std::int64_t k) -> year_month_day {
        switch (rule.frequency) {
            case RepeatFrequency::Daily:
                return year_month_day{deadlineDay + days{k * n}};
            case RepeatFrequency::Weekly:
                return year_month_day{deadlineDay + days{7 * k * n}};
            case RepeatFrequency::Weekdays:
                // Five in each counted week, Monday to Friday.
                return year_month_day{monday + days{k / 5 * 7 * n + k % 5}};
            case RepeatFrequency::Monthly: {
                const year_month at = firstMonth + months{k * n};
                return dayIn(at.year(), at.month(), rule, deadlineDate.day());
            }
            case RepeatFrequency::Yearly:
                return dayIn(deadlineDate.year() + years{k * n}, inMonth, rule, deadlineDate.day());
        }
        return deadlineDate;
    };
    // Where to start trying: every occurrence before it falls before countFrom.
    const auto firstToTry = [&]() -> std::int64_t {
        switch (rule.frequency) {
            case RepeatFrequency::Daily:
                return (countFrom - deadlineDay).count() / n;
            case RepeatFrequency::Weekly:
                return (countFrom - deadlineDay).count() / (7 * n);
            case RepeatFrequency::Weekdays:
                return (countFrom - monday).count() / (7 * n) * 5;
            case RepeatFrequency::Monthly:
                return (year_month{countDate.year(), countDate.month()} - firstMonth).count() / n;
            case RepeatFrequency::Yearly:
                return (countDate.year() - deadlineDate.year()).count() / n;
        }
        return 0;
    };

    const auto nowInstant = instantOf(now);
    for (std::int64_t k = firstToTry();; ++k) {
        const year_month_day date = occurrence(k);
        if (date.year() > kLastYear) return std::nullopt;
        if (!date.ok()) continue;
        const LocalDateTime candidate = local_days{date} + timeOfDay;
        if (candidate > deadline && instantOf(candidate) > nowInstant) return candidate;
    }
}

std::optional<std::string> nextDeadlineText(const Recurrence& rule, std::string_view deadline,
                                            LocalDateTime now) {
    const auto current = deadlineInstant(deadline);
    if (!current) return std::nullopt;
    const auto next = nextOccurrence(rule, *current, now);
    if (!next) return std::nullopt;
    // "yyyy-MM-dd HH:mm" of the wall time.
    return localDateTimeText(*next).substr(0, 16);
}

}  // namespace zephron
