#pragma once
// A task's repeat: which rule it follows, how the rule is stored, and when the next occurrence is
// due once the current one is marked done.
//
// A rule is stored as the value of an iCalendar recurrence rule (RFC 5545 RRULE), so that sync
// and iCalendar files carry it as it is. Only a subset can be repeated here; any other rule text
// reads as no rule, and the caller keeps that text untouched and does not repeat the task, so
// that another client's rule is neither lost nor misread.
//
// What is read (names and values in any case, parts in any order, each part once):
//   FREQ=DAILY | WEEKLY | MONTHLY | YEARLY          required
//   INTERVAL=N                                       1 to kMaxRepeatInterval; 1 when absent
//   BYDAY=MO,TU,WE,TH,FR                             the five weekdays in any order, with WEEKLY,
//                                                    or with DAILY when INTERVAL is 1
//   BYMONTHDAY=D                                     with MONTHLY, or with YEARLY and BYMONTH
//   BYMONTHDAY=-1                                    the last day of the month: day 31 below
//   BYMONTHDAY=28,29,30,31;BYSETPOS=-1               the last existing of those days (below)
//   BYMONTH=M                                        with YEARLY only
//   WKST=MO, or any WKST where it cannot change a date (not a weekly rule of INTERVAL above 1)
// Anything else (COUNT, UNTIL, BYHOUR, other BYDAY sets, several months, ...) reads as no rule.
//
// Month ends. A plain BYMONTHDAY=31 skips the months that have no 31st, yet a user who asks for
// "every month" on the 31st wants the last day of the shorter months and the 31st again after
// them. That is written as the last existing day of the set from 28 to the day:
//   31 -> "FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1"
//   30 -> "FREQ=MONTHLY;BYMONTHDAY=28,29,30;BYSETPOS=-1"
//   29 -> "FREQ=MONTHLY;BYMONTHDAY=28,29;BYSETPOS=-1"
//   29 February -> "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=28,29;BYSETPOS=-1"
// so that every standard client expands it to the same dates. Those forms, and a plain
// BYMONTHDAY=D (D from 29 to 31; February 29 yearly), read as the day-D-or-the-month's-last-day
// rule. Days up to 28 exist in every month: a monthly or yearly rule made here names no day and
// follows the day of the task's deadline, as iCalendar follows the start of the series. A rule
// made elsewhere that names no day, on a deadline of the 29th to the 31st, skips the months (or
// years) without that day, as iCalendar has it.
//
// Weekdays (Monday to Friday) are written "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR", every N weeks with
// INTERVAL=N; weeks start on Monday and are counted from the week of the deadline.
//
// Deadlines are local wall-clock times (records/deadline_rules.h): every occurrence keeps the
// deadline's time of day, so a daily 09:00 stays 09:00 across daylight-saving changes, and an
// occurrence at a time the clock skips keeps that time in its text and is judged at the first
// valid time after it.

#include <optional>
#include <string>
#include <string_view>

#include "records/local_time.h"

namespace zephron {

enum class RepeatFrequency { Daily, Weekdays, Weekly, Monthly, Yearly };

// The largest "every N" a rule may have: beyond any use, and small enough that the date
// arithmetic stays far within the calendar's range.
inline constexpr int kMaxRepeatInterval = 999;

struct Recurrence {
    RepeatFrequency frequency = RepeatFrequency::Daily;
    // Every `interval` days, weeks (also for Weekdays), months or years; 1 to kMaxRepeatInterval.
    int interval = 1;
    // Monthly and Yearly: the day of the month (1 to 31) each occurrence falls on, or the last day
    // of a month that is shorter; none for the day of the deadline (skipping the months without
    // it).
    std::optional<int> monthDay;
    // Yearly: the month (1 to 12) each occurrence falls in; none for the month of the deadline.
    std::optional<int> month;

    bool operator==(const Recurrence&) const = default;
};

// The rule the task form offers: `frequency` every `interval` for a task whose deadline is
// `deadline`, with the day of the deadline named where the month end needs it (days 29 to 31
// monthly, February 29 yearly), so that later occurrences return to it.
Recurrence repeatFrom(RepeatFrequency frequency, int interval, LocalDateTime deadline);

// The rule that the RRULE value `text` states, or nothing when it is outside what can be
// repeated here (see above) or malformed.
std::optional<Recurrence> parseRecurrence(std::string_view text);

// The RRULE value of `rule`, in the forms above; parseRecurrence() reads it back as `rule`.
// Nothing for a rule no text states: an interval, day or month out of range, a day or month where
// the frequency takes none, or a yearly day without its month.
std::optional<std::string> recurrenceText(const Recurrence& rule);

// The deadline of the occurrence that follows one due at `deadline` (a local wall time), once
// it is marked done at `now`: the first occurrence of the rule strictly after both `deadline`
// and `now`, at the deadline's time of day. A user away for weeks gets the next one ahead, not
// one for each missed. "After now" is judged through the instants the wall times stand for in
// the system time zone (instantOf()). Nothing when that occurrence would fall after the year
// 9999, which no deadline text can name.
std::optional<LocalDateTime> nextOccurrence(const Recurrence& rule, LocalDateTime deadline,
                                            LocalDateTime now);

// The same for a deadline text "yyyy-MM-dd HH:mm", answered in that form; nothing for "none" and
// any text that names no deadline: a task without a deadline does not repeat.
std::optional<std::string> nextDeadlineText(const Recurrence& rule, std::string_view deadline,
                                            LocalDateTime now);

}  // namespace zephron
