/*
 * Checks with tables of cases how the rule of a repeating task is read, written and applied.
 * parseRecurrence turns a text into a Recurrence or into nothing, and recurrenceText turns a rule
 * back into the one spelling used here. nextDeadlineText takes a rule, the old deadline and the
 * current time and gives the next deadline as text, while repeatFrom makes a rule from a
 * frequency, an interval and a deadline. The tests hang together at the month ends: the first
 * shows what a rule with and without a named day does there, the last that repeatFrom names the
 * day where it matters.
 */
#include "records/recurrence.h"

#include <gtest/gtest.h>

#include "records/deadline_rules.h"
#include "scoped_system_zone.h"

namespace zephron {
namespace {

using namespace std::chrono;

// The wall time a "yyyy-MM-dd HH:mm" text names.
LocalDateTime at(const char* text) { return deadlineInstant(text).value(); }

// An occurrence has to be later than the deadline and later than now, whichever comes last. Done
// early, a daily task due on 10 May and finished on 8 May goes to 11 May, not 9 May. Done late,
// one due on 1 May at 09:00 and finished on 22 May at 10:00 goes straight to 23 May, without the
// days between. An occurrence at exactly the current minute counts as past.
TEST(Recurrence, TheNextDeadlineIsTheFirstOccurrenceAfterBothTheDeadlineAndNow) {
    // BYSETPOS=-1 takes the last of the listed days that the month has. February 2024 has 28 and
    // 29 of them, which gives 29; April gives 30 and March 31. The day wanted stays in the rule,
    // so a short month does not pull later deadlines down with it.
    constexpr auto kLastDay31 = "FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1";
    constexpr auto kLastDay30 = "FREQ=MONTHLY;BYMONTHDAY=28,29,30;BYSETPOS=-1";
    // In February 2025 only the 28 exists, so the 28th is taken, and March goes back to the 29th.
    constexpr auto kLastDay29 = "FREQ=MONTHLY;BYMONTHDAY=28,29;BYSETPOS=-1";
    // The same choice within one month of the year: 29 February in a leap year, 28 February in the
    // others.
    constexpr auto kLeapDay = "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=28,29;BYSETPOS=-1";
    constexpr auto kWeekdays = "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR";
    // The name is printed when a case fails, since many cases share the same rule.
    const struct {
        const char* name;
        // An interval counts from the deadline, not from now. Every 2 days from 1 May gives 1, 3,
        // up to 19 and 21 May, so on 20 May the next is the 21st. For weekdays of every other week
        // it is the calendar week that counts: from Friday 10 May the week of the 13th is skipped
        // and Monday 20 May comes next, while from Wednesday 8 May the next is Thursday the 9th of
        // the same week.
        const char* rule;
        // The time of day is taken from here, and so is the day when the rule names none.
        // FREQ=MONTHLY from 31 January therefore passes over February to 31 March, and
        // FREQ=YEARLY;BYMONTH=2 from 30 January finds no day in any year.
        const char* deadline;
        // Read through at(), where value() throws for a text that names no time, so "none" can
        // stand in the deadline column but not in this one.
        const char* now;
        const char* next;  // nullptr: no next occurrence
    } cases[] = {
        // Month ends: the last day of a shorter month, then back to the rule's day.
        {"31st to a leap February", kLastDay31, "2024-01-31 10:00", "2024-01-31 12:00",
         "2024-02-29 10:00"},
        {"leap February back to the 31st", kLastDay31, "2024-02-29 10:00", "2024-02-29 12:00",
         "2024-03-31 10:00"},
        {"31st to February", kLastDay31, "2025-01-31 10:00", "2025-01-31 12:00",
         "2025-02-28 10:00"},
        {"31st to April's 30th", kLastDay31, "2024-03-31 10:00", "2024-03-31 12:00",
         "2024-04-30 10:00"},
        {"30th to February", kLastDay30, "2025-01-30 08:00", "2025-01-30 12:00",
         "2025-02-28 08:00"},
        {"February back to the 30th", kLastDay30, "2025-02-28 08:00", "2025-02-28 12:00",
         "2025-03-30 08:00"},
        {"29th to February of a common year", kLastDay29, "2025-01-29 08:00", "2025-01-29 12:00",
         "2025-02-28 08:00"},
        {"29th to a leap February", kLastDay29, "2024-01-29 08:00", "2024-01-29 12:00",
         "2024-02-29 08:00"},
        {"February back to the 29th", kLastDay29, "2025-02-28 08:00", "2025-02-28 12:00",
         "2025-03-29 08:00"},
        {"another client's plain 31st is the last day", "FREQ=MONTHLY;BYMONTHDAY=31",
         "2024-04-30 10:00", "2024-04-30 12:00", "2024-05-31 10:00"},
        {"the last day of every month", "FREQ=MONTHLY;BYMONTHDAY=-1", "2023-02-28 10:00",
         "2023-02-28 12:00", "2023-03-31 10:00"},
        {"monthly without a day follows the deadline's", "FREQ=MONTHLY", "2024-01-15 10:00",
         "2024-01-15 12:00", "2024-02-15 10:00"},
        {"a named day after the deadline's, in its month", "FREQ=MONTHLY;BYMONTHDAY=15",
         "2024-05-10 10:00", "2024-05-10 12:00", "2024-05-15 10:00"},
        // Another client's rule that names no day skips the months without the deadline's.
        {"another client's monthly on the 31st skips February", "FREQ=MONTHLY", "2024-01-31 10:00",
         "2024-01-31 12:00", "2024-03-31 10:00"},
        {"another client's yearly on 29 February skips common years", "FREQ=YEARLY",
         "2024-02-29 09:00", "2024-03-01 12:00", "2028-02-29 09:00"},
        {"a named month that never has the deadline's day", "FREQ=YEARLY;BYMONTH=2",
         "2024-01-30 09:00", "2024-01-30 12:00", nullptr},

        // Leap years.
        {"29 February to 28 February", kLeapDay, "2024-02-29 09:00", "2024-03-01 12:00",
         "2025-02-28 09:00"},
        {"28 February of a common year to the next", kLeapDay, "2025-02-28 09:00",
         "2025-03-01 12:00", "2026-02-28 09:00"},
        {"back to 29 February in a leap year", kLeapDay, "2027-02-28 09:00", "2027-03-01 12:00",
         "2028-02-29 09:00"},
        {"another client's plain 29 February", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29",
         "2024-02-29 09:00", "2024-03-01 12:00", "2025-02-28 09:00"},
        {"yearly without a day follows the deadline's", "FREQ=YEARLY", "2024-07-04 18:00",
         "2024-07-04 20:00", "2025-07-04 18:00"},
        {"a named month after the deadline's, in its year", "FREQ=YEARLY;BYMONTH=3",
         "2024-01-20 10:00", "2024-01-20 12:00", "2024-03-20 10:00"},

        // Weekdays, Monday to Friday.
        {"Friday to Monday", kWeekdays, "2024-05-10 17:00", "2024-05-10 18:00", "2024-05-13 17:00"},
        {"Monday to Tuesday", kWeekdays, "2024-05-13 17:00", "2024-05-13 18:00",
         "2024-05-14 17:00"},
        {"a Saturday deadline to Monday", kWeekdays, "2024-05-11 17:00", "2024-05-11 18:00",
         "2024-05-13 17:00"},
        {"a Sunday deadline to Monday", kWeekdays, "2024-05-12 17:00", "2024-05-12 18:00",
         "2024-05-13 17:00"},
        {"weekdays read from a daily rule", "FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR", "2024-05-10 17:00",
         "2024-05-10 18:00", "2024-05-13 17:00"},
        {"weekdays of every other week: Friday", "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TU,WE,TH,FR",
         "2024-05-10 17:00", "2024-05-10 18:00", "2024-05-20 17:00"},
        {"weekdays of every other week: Wednesday", "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TU,WE,TH,FR",
         "2024-05-08 17:00", "2024-05-08 18:00", "2024-05-09 17:00"},

        // Every N.
        {"every 2 days", "FREQ=DAILY;INTERVAL=2", "2024-05-10 09:00", "2024-05-10 10:00",
         "2024-05-12 09:00"},
        {"every 2 weeks", "FREQ=WEEKLY;INTERVAL=2", "2024-05-10 09:00", "2024-05-10 10:00",
         "2024-05-24 09:00"},
        {"every 3 months over a new year", "FREQ=MONTHLY;INTERVAL=3", "2024-11-15 09:00",
         "2024-11-15 10:00", "2025-02-15 09:00"},
        {"every 3 months on the 31st", "FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=28,29,30,31;BYSETPOS=-1",
         "2024-08-31 09:00", "2024-08-31 10:00", "2024-11-30 09:00"},
        {"every 4 years on 29 February", "FREQ=YEARLY;INTERVAL=4;BYMONTH=2;BYMONTHDAY=29",
         "2024-02-29 09:00", "2024-03-01 10:00", "2028-02-29 09:00"},

        // Done before the deadline: the next one follows the deadline, not now.
        {"done early", "FREQ=DAILY", "2024-05-10 09:00", "2024-05-08 12:00", "2024-05-11 09:00"},

        // Away for weeks: one occurrence, the first still ahead.
        {"daily, 3 weeks late, before its time today", "FREQ=DAILY", "2024-05-01 09:00",
         "2024-05-22 08:00", "2024-05-22 09:00"},
        {"daily, 3 weeks late, after its time today", "FREQ=DAILY", "2024-05-01 09:00",
         "2024-05-22 10:00", "2024-05-23 09:00"},
        {"daily, due at the minute it is marked done", "FREQ=DAILY", "2024-05-01 09:00",
         "2024-05-22 09:00", "2024-05-23 09:00"},
        {"every 2 days, weeks late, on the series' own days", "FREQ=DAILY;INTERVAL=2",
         "2024-05-01 09:00", "2024-05-20 10:00", "2024-05-21 09:00"},
        {"weekly, months late, on the deadline's weekday", "FREQ=WEEKLY", "2024-05-06 09:00",
         "2024-08-14 10:00", "2024-08-19 09:00"},
        {"weekdays, weeks late, over a weekend", kWeekdays, "2024-05-10 17:00", "2024-06-01 12:00",
         "2024-06-03 17:00"},
        {"weekdays of every other week, late into a skipped week",
         "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TU,WE,TH,FR", "2024-05-06 09:00", "2024-05-15 12:00",
         "2024-05-20 09:00"},
        {"monthly on the 31st, months late", kLastDay31, "2024-01-31 10:00", "2024-06-15 12:00",
         "2024-06-30 10:00"},
        {"29 February, years late", kLeapDay, "2016-02-29 09:00", "2024-03-01 12:00",
         "2025-02-28 09:00"},
        {"yearly, years late, still ahead this year", "FREQ=YEARLY", "2019-12-24 18:00",
         "2024-12-24 17:00", "2024-12-24 18:00"},

        // Daylight saving in Berlin: clocks go from 02:00 to 03:00 on 31 March 2024 and from
        // 03:00 back to 02:00 on 27 October 2024. Wall times stay.
        {"09:00 over the March change", "FREQ=DAILY", "2024-03-30 09:00", "2024-03-30 10:00",
         "2024-03-31 09:00"},
        {"09:00 over the October change", "FREQ=DAILY", "2024-10-26 09:00", "2024-10-26 10:00",
         "2024-10-27 09:00"},
        {"a skipped 02:30 keeps its text", "FREQ=DAILY", "2024-03-30 02:30", "2024-03-31 01:59",
         "2024-03-31 02:30"},
        // The skipped 02:30 is judged at 03:00, which is not after 03:00.
        {"a skipped 02:30 is past once the clock shows 03:00", "FREQ=DAILY", "2024-03-30 02:30",
         "2024-03-31 03:00", "2024-04-01 02:30"},
        {"the repeated 02:30 ahead in the first 02:10", "FREQ=DAILY", "2024-10-26 02:30",
         "2024-10-27 02:10", "2024-10-27 02:30"},
        {"the repeated 02:30 past in the first 02:45", "FREQ=DAILY", "2024-10-26 02:30",
         "2024-10-27 02:45", "2024-10-28 02:30"},

        // Beyond what a deadline text can name.
        {"after the year 9999", "FREQ=YEARLY", "9999-06-01 10:00", "9999-06-01 12:00", nullptr},
        {"a deadline of none", "FREQ=DAILY", "none", "2024-05-10 12:00", nullptr},
    };
    // Set before any time is worked out, because the cases around the clock changes depend on the
    // system zone. In Berlin 02:30 does not exist on 31 March 2024 and comes twice on 27 October
    // 2024.
    zonetest::ScopedSystemZone berlin("Europe/Berlin");
    // Makes sure the zone has really taken effect; in a zone without these changes the daylight
    // saving cases would say nothing about them.
    ASSERT_EQ(QTimeZone::systemTimeZoneId(), "Europe/Berlin");
    for (const auto& c : cases) {
        const auto rule = parseRecurrence(c.rule);
        // ASSERT ends the test at the first rule that cannot be read, because the next line
        // dereferences the result.
        ASSERT_TRUE(rule) << c.name;
        // For example, with kLastDay31, a deadline of 31 January 2024 and now at 15 June, the
        // months give 29 February, 31 March, 30 April, 31 May and 30 June. The first of these
        // after 15 June is 30 June at 10:00, which is the text expected.
        const auto next = nextDeadlineText(*rule, c.deadline, at(c.now));
        if (c.next == nullptr) {
            // No result is expected in three situations: the rule never meets a day that exists,
            // the next date lies past the year 9999, or there is no deadline to start from.
            EXPECT_FALSE(next) << c.name << ": " << next.value_or("");
        } else {
            EXPECT_EQ(next.value_or("nothing"), c.next) << c.name;
        }
    }
}

// Reading is strict and writing has one form. Different texts may give the same rule, and each
// rule is written in one way, so a text from another client can change its spelling but not its
// meaning when it is written back.
TEST(Recurrence, ReadsItsOwnFormsBackAndOtherClientsFormsAsTheSameRule) {
    using enum RepeatFrequency;
    const struct {
        const char* text;
        // The order is frequency, interval, day of the month, month, with {} for what the rule
        // leaves open: BYMONTH=7;BYMONTHDAY=4 is {Yearly, 4, 4, 7} with an interval of 4. Monday
        // to Friday is a frequency of its own, although its text says WEEKLY. A day of -1 is
        // stored as the longest the month can have, 31 for a monthly rule and 29 for February.
        Recurrence rule;
        const char* written;  // nullptr: written as read
    } cases[] = {
        // The forms written here.
        {"FREQ=DAILY", {Daily, 1, {}, {}}, nullptr},
        {"FREQ=DAILY;INTERVAL=2", {Daily, 2, {}, {}}, nullptr},
        {"FREQ=WEEKLY", {Weekly, 1, {}, {}}, nullptr},
        {"FREQ=WEEKLY;INTERVAL=999", {Weekly, 999, {}, {}}, nullptr},
        {"FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR", {Weekdays, 1, {}, {}}, nullptr},
        {"FREQ=WEEKLY;INTERVAL=3;BYDAY=MO,TU,WE,TH,FR", {Weekdays, 3, {}, {}}, nullptr},
        {"FREQ=MONTHLY", {Monthly, 1, {}, {}}, nullptr},
        {"FREQ=MONTHLY;BYMONTHDAY=15", {Monthly, 1, 15, {}}, nullptr},
        {"FREQ=MONTHLY;BYMONTHDAY=28", {Monthly, 1, 28, {}}, nullptr},
        {"FREQ=MONTHLY;BYMONTHDAY=28,29;BYSETPOS=-1", {Monthly, 1, 29, {}}, nullptr},
        {"FREQ=MONTHLY;BYMONTHDAY=28,29,30;BYSETPOS=-1", {Monthly, 1, 30, {}}, nullptr},
        {"FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=28,29,30,31;BYSETPOS=-1",
         {Monthly, 2, 31, {}},
         nullptr},
        {"FREQ=YEARLY", {Yearly, 1, {}, {}}, nullptr},
        {"FREQ=YEARLY;BYMONTH=3", {Yearly, 1, {}, 3}, nullptr},
        {"FREQ=YEARLY;INTERVAL=4;BYMONTH=7;BYMONTHDAY=4", {Yearly, 4, 4, 7}, nullptr},
        {"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=28,29;BYSETPOS=-1", {Yearly, 1, 29, 2}, nullptr},
        {"FREQ=YEARLY;BYMONTH=4;BYMONTHDAY=28,29,30;BYSETPOS=-1", {Yearly, 1, 30, 4}, nullptr},

        // Other spellings of the same rules.
        {"FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=31",
         {Monthly, 2, 31, {}},
         "FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=28,29,30,31;BYSETPOS=-1"},
        {"FREQ=MONTHLY;BYMONTHDAY=29",
         {Monthly, 1, 29, {}},
         "FREQ=MONTHLY;BYMONTHDAY=28,29;BYSETPOS=-1"},
        {"FREQ=MONTHLY;BYMONTHDAY=-1",
         {Monthly, 1, 31, {}},
         "FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1"},
        {"FREQ=MONTHLY;BYSETPOS=-1;BYMONTHDAY=31,30,29,28",
         {Monthly, 1, 31, {}},
         "FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1"},
        {"FREQ=MONTHLY;BYMONTHDAY=+5", {Monthly, 1, 5, {}}, "FREQ=MONTHLY;BYMONTHDAY=5"},
        {"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29",
         {Yearly, 1, 29, 2},
         "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=28,29;BYSETPOS=-1"},
        {"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1",
         {Yearly, 1, 29, 2},
         "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=28,29;BYSETPOS=-1"},
        {"FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR",
         {Weekdays, 1, {}, {}},
         "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"},
        {"BYDAY=FR,TH,WE,TU,MO;FREQ=WEEKLY",
         {Weekdays, 1, {}, {}},
         "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"},
        {"freq=daily;interval=1", {Daily, 1, {}, {}}, "FREQ=DAILY"},
        {"FREQ=DAILY;INTERVAL=007", {Daily, 7, {}, {}}, "FREQ=DAILY;INTERVAL=7"},
        {"FREQ=WEEKLY;INTERVAL=2;WKST=MO", {Weekly, 2, {}, {}}, "FREQ=WEEKLY;INTERVAL=2"},
        {"FREQ=WEEKLY;WKST=SU", {Weekly, 1, {}, {}}, "FREQ=WEEKLY"},
        {"FREQ=MONTHLY;INTERVAL=2;WKST=SU", {Monthly, 2, {}, {}}, "FREQ=MONTHLY;INTERVAL=2"},
    };
    for (const auto& c : cases) {
        const auto rule = parseRecurrence(c.text);
        ASSERT_TRUE(rule) << c.text;
        // The rule is compared as well as the text, because an error in reading could be cancelled
        // out by the same error in writing.
        EXPECT_EQ(*rule, c.rule) << c.text;
        // Where written is null the text must come back unchanged. Otherwise the result is the
        // usual spelling: the interval 007 becomes 7, an interval of 1 is left out, and a plain
        // BYMONTHDAY=31 becomes the list that ends in BYSETPOS=-1.
        EXPECT_EQ(recurrenceText(*rule).value_or("nothing"), c.written ? c.written : c.text)
            << c.text;
    }

    // Everything else reads as no rule, so that the caller keeps the text and does not repeat.
    for (const char* text : {
             "",
             "RRULE:FREQ=DAILY",
             "FREQ=DAILY;",
             "FREQ=DAILY;;INTERVAL=2",
             "INTERVAL=2",
             "FREQ=HOURLY",
             "FREQ=SECONDLY",
             "FREQ=FORTNIGHTLY",
             "FREQ=DAILY;FREQ=WEEKLY",
             "FREQ=DAILY;INTERVAL=2;INTERVAL=3",
             "FREQ=DAILY;COUNT=5",
             "FREQ=DAILY;UNTIL=20250101T000000Z",
             "FREQ=DAILY;BYHOUR=9",
             "FREQ=DAILY;BYMINUTE=0",
             "FREQ=YEARLY;BYWEEKNO=20",
             "FREQ=YEARLY;BYYEARDAY=100",
             "FREQ=DAILY;X-ZEPHRON=1",
             "FREQ=DAILY;INTERVAL",
             "FREQ=DAILY;INTERVAL=0",
             "FREQ=DAILY;INTERVAL=1000",
             "FREQ=DAILY;INTERVAL=-2",
             "FREQ=DAILY;INTERVAL=+2",
             "FREQ=DAILY;INTERVAL=2x",
             "FREQ=WEEKLY;BYDAY=MO",
             "FREQ=WEEKLY;BYDAY=SA,SU",
             "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH",
             "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR,SA",
             "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR,FR",
             "FREQ=WEEKLY;BYDAY=1MO,TU,WE,TH,FR",
             "FREQ=DAILY;INTERVAL=2;BYDAY=MO,TU,WE,TH,FR",
             "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR",
             "FREQ=MONTHLY;BYDAY=1MO",
             "FREQ=WEEKLY;INTERVAL=2;WKST=SU",
             "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TU,WE,TH,FR;WKST=SU",
             "FREQ=WEEKLY;WKST=XX",
             "FREQ=DAILY;BYMONTHDAY=1",
             "FREQ=WEEKLY;BYMONTH=1",
             "FREQ=MONTHLY;BYMONTHDAY=0",
             "FREQ=MONTHLY;BYMONTHDAY=32",
             "FREQ=MONTHLY;BYMONTHDAY=-2",
             "FREQ=MONTHLY;BYMONTHDAY=1,15",
             "FREQ=MONTHLY;BYMONTHDAY=",
             "FREQ=MONTHLY;BYMONTHDAY=29,30,31;BYSETPOS=-1",
             "FREQ=MONTHLY;BYMONTHDAY=28,30,31;BYSETPOS=-1",
             "FREQ=MONTHLY;BYMONTHDAY=27,28,29;BYSETPOS=-1",
             "FREQ=MONTHLY;BYMONTHDAY=28;BYSETPOS=-1",
             "FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=1",
             "FREQ=MONTHLY;BYMONTHDAY=28,29,30,31,32;BYSETPOS=-1",
             "FREQ=MONTHLY;BYSETPOS=-1",
             "FREQ=MONTHLY;BYMONTH=2",
             "FREQ=YEARLY;BYMONTHDAY=15",
             "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30",
             "FREQ=YEARLY;BYMONTH=4;BYMONTHDAY=28,29,30,31;BYSETPOS=-1",
             "FREQ=YEARLY;BYMONTH=2,3",
             "FREQ=YEARLY;BYMONTH=0",
             "FREQ=YEARLY;BYMONTH=13",
             "FREQ=YEARLY;BYDAY=MO,TU,WE,TH,FR",
         }) {
        // A text is refused as a whole if any part of it cannot be kept. Dropping COUNT=5 would
        // make a task repeat without end. Every second day limited to weekdays is not the same as
        // weekdays of every other week, so INTERVAL=2 is refused with DAILY and BYDAY. WKST=SU is
        // accepted in a weekly rule of interval 1 but not of interval 2, where the start of the
        // week can matter. The interval has to be 1 to 999 in plain digits, and a list of days has
        // to start at 28 without gaps.
        EXPECT_FALSE(parseRecurrence(text)) << text;
    }
}

// Up to the 28th the deadline itself is enough, since every month has that day. From the 29th a
// monthly rule has to name the day, or it would skip the shorter months as FREQ=MONTHLY from 31
// January does in the first test. For a yearly rule this concerns 29 February alone: 31 December
// exists in every year, so its text stays FREQ=YEARLY.
TEST(Recurrence, TheFormsChoiceNamesTheDayOnlyWhereTheMonthEndNeedsIt) {
    using enum RepeatFrequency;
    const struct {
        RepeatFrequency frequency;
        int interval;
        const char* deadline;
        const char* text;
    } cases[] = {
        {Daily, 1, "2024-01-31 10:00", "FREQ=DAILY"},
        {Weekdays, 2, "2024-01-31 10:00", "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TU,WE,TH,FR"},
        {Weekly, 1, "2024-01-31 10:00", "FREQ=WEEKLY"},
        {Monthly, 1, "2024-01-28 10:00", "FREQ=MONTHLY"},
        {Monthly, 1, "2024-01-29 10:00", "FREQ=MONTHLY;BYMONTHDAY=28,29;BYSETPOS=-1"},
        {Monthly, 2, "2024-01-31 10:00",
         "FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=28,29,30,31;BYSETPOS=-1"},
        {Monthly, 1, "2024-02-29 10:00", "FREQ=MONTHLY;BYMONTHDAY=28,29;BYSETPOS=-1"},
        {Yearly, 1, "2024-02-28 10:00", "FREQ=YEARLY"},
        {Yearly, 1, "2024-02-29 10:00", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=28,29;BYSETPOS=-1"},
        {Yearly, 1, "2024-12-31 10:00", "FREQ=YEARLY"},
    };
    for (const auto& c : cases) {
        // The day comes from the date and not from its place in the month. 29 February 2024 is the
        // last day of its month, yet the monthly rule names 29 and not 31, so March will fall on
        // the 29th.
        const Recurrence rule = repeatFrom(c.frequency, c.interval, at(c.deadline));
        EXPECT_EQ(recurrenceText(rule).value_or("nothing"), c.text) << c.deadline;
    }

    // A rule no text states has no text and no next occurrence.
    const Recurrence unstated[] = {
        {Daily, 0, {}, {}},  {Daily, 1000, {}, {}}, {Daily, 1, 15, {}},  {Weekly, 1, {}, 3},
        {Monthly, 1, 0, {}}, {Monthly, 1, 32, {}},  {Monthly, 1, {}, 2}, {Yearly, 1, 29, {}},
        {Yearly, 1, 31, 4},  {Yearly, 1, 1, 13},
    };
    for (const Recurrence& rule : unstated) {
        // A Recurrence is a plain value and can hold combinations that parseRecurrence refuses: an
        // interval of 0 or 1000, a day in a daily rule, a month in a weekly or monthly one, the
        // day 0 or 32, a yearly day without its month, 31 April or a month 13. The frequency is
        // cast because a scoped enum cannot be printed directly.
        EXPECT_FALSE(recurrenceText(rule)) << int(rule.frequency) << " " << rule.interval;
        // The calculation has to turn such a rule down by itself, as it does not go through the
        // text. With an interval of 0, for instance, a series would stay on the deadline and not
        // get past now.
        EXPECT_FALSE(nextOccurrence(rule, at("2024-05-10 09:00"), at("2024-05-10 10:00")));
    }
}

}  // namespace
}  // namespace zephron
