/*
 * Checks the conversions between UTC instants and local wall-clock times, along with the text form
 * used to compare them. localTimeIn turns an instant into a zone's wall time, and instantOf turns
 * a wall time back into an instant through the system zone, so the later tests chain the two.
 * Results are compared as localDateTimeText strings, so if the formatting tests fail, failures in
 * the others say little. The cases with named zones need time zone data for those zones on the
 * machine.
 */
#include "records/local_time.h"

#include <gtest/gtest.h>

#include "scoped_system_zone.h"

namespace zephron {
namespace {

using namespace std::chrono;

TEST(LocalDateTimeText, MillisecondsAlwaysMicrosecondsOnlyWhenNotZero) {
    const LocalDateTime base{local_days{year{2024} / May / day{13}} + 14h + 3min + 27s};
    // The digits below the millisecond decide the length: 123000 us leaves none and prints .123,
    // while 7 us has a zero millisecond part yet prints all six digits, .000007.
    const struct {
        microseconds fraction;
        const char* text;
    } cases[] = {
        {0us, "2024-05-13 14:03:27.000"},         {123000us, "2024-05-13 14:03:27.123"},
        {123456us, "2024-05-13 14:03:27.123456"}, {7us, "2024-05-13 14:03:27.000007"},
        {999999us, "2024-05-13 14:03:27.999999"},
    };
    for (const auto& c : cases) EXPECT_EQ(localDateTimeText(base + c.fraction), c.text);
}

TEST(LocalDateTimeText, PadsEveryPartWithZeros) {
    // The year has three digits on purpose, so that the padding to four, 0987, is covered as well
    // as that of the two-digit parts.
    const LocalDateTime early{local_days{year{987} / January / day{2}} + 3h + 4min + 5s};
    EXPECT_EQ(localDateTimeText(early), "0987-01-02 03:04:05.000");
    EXPECT_EQ(localDateText(early), "0987-01-02");
}

TEST(LocalTimeIn, AddsTheZonesOffsetAtThatInstantDaylightSavingIncluded) {
    const QTimeZone berlin("Europe/Berlin");
    // Stops here when the zone cannot be loaded, since every expected value below depends on its
    // offsets.
    ASSERT_TRUE(berlin.isValid());
    const auto utc = [](int y, unsigned m, unsigned d, int h, int mi, int s, int us) {
        return sys_time<microseconds>{sys_days{year{y} / month{m} / day{d}}} + hours{h} +
               minutes{mi} + seconds{s} + microseconds{us};
    };
    // Around a change the offset must come from the instant, not from the date. On 27 October
    // 00:30 UTC plus 2 hours and 01:30 UTC plus 1 hour both give 02:30, so a wall time alone does
    // not always name one instant; instantOf needs a rule for that.
    const struct {
        sys_time<microseconds> instant;
        const char* local;
    } cases[] = {
        {utc(2024, 1, 15, 12, 0, 0, 0), "2024-01-15 13:00:00.000"},           // winter: +1
        {utc(2024, 7, 15, 12, 0, 0, 0), "2024-07-15 14:00:00.000"},           // summer: +2
        {utc(2024, 3, 31, 0, 59, 59, 999999), "2024-03-31 01:59:59.999999"},  // before the change
        {utc(2024, 3, 31, 1, 0, 0, 0), "2024-03-31 03:00:00.000"},            // clocks go forward
        {utc(2024, 10, 27, 0, 30, 0, 0), "2024-10-27 02:30:00.000"},          // summer time
        {utc(2024, 10, 27, 1, 30, 0, 0), "2024-10-27 02:30:00.000"},          // the hour again
        {utc(2024, 12, 31, 23, 30, 0, 123000), "2025-01-01 00:30:00.123"},    // a new year
    };
    for (const auto& c : cases)
        EXPECT_EQ(localDateTimeText(localTimeIn(c.instant, berlin)), c.local);
    EXPECT_EQ(localDateTimeText(localTimeIn(utc(2024, 5, 13, 14, 3, 27, 0), QTimeZone::utc())),
              "2024-05-13 14:03:27.000");
}

// Runs in whatever zone the machine has. The round trip gives the same text only for wall times
// which that zone does not skip, so keep this in mind when adding times.
TEST(InstantOf, IsTheInstantTheSystemZoneShowsAsThatTime) {
    const LocalDateTime times[] = {
        LocalDateTime{local_days{year{2024} / May / 13}} + hours{14} + minutes{3} + seconds{27},
        LocalDateTime{local_days{year{2024} / January / 1}} + microseconds{123456},
        LocalDateTime{local_days{year{2026} / December / 15}} + hours{23} + minutes{59},
    };
    for (const LocalDateTime time : times) {
        EXPECT_EQ(localDateTimeText(localTimeIn(instantOf(time), QTimeZone::systemTimeZone())),
                  localDateTimeText(time));
    }
}

// A repeated time takes the offset in force before the change: 02:30 on 27 October is read at +2
// and gives 00:30 UTC, not 01:30. Every skipped time collapses to the moment of the change, so
// 02:00, 02:30 and 03:00 on 31 March all give 01:00 UTC.
TEST(InstantOf, TakesTheEarlierOfARepeatedTimeAndTheFirstValidTimeAfterASkippedOne) {
    const auto wall = [](int y, unsigned m, unsigned d, int h, int mi, int s = 0, int us = 0) {
        return LocalDateTime{local_days{year{y} / month{m} / day{d}}} + hours{h} + minutes{mi} +
               seconds{s} + microseconds{us};
    };
    const struct {
        const char* zone;
        LocalDateTime local;
        const char* utc;
    } cases[] = {
        // Berlin puts its clocks from 02:00 to 03:00 on 31 March 2024 (+1 to +2) and from 03:00
        // back to 02:00 on 27 October 2024.
        {"Europe/Berlin", wall(2024, 3, 31, 1, 59, 59, 999999), "2024-03-31 00:59:59.999999"},
        {"Europe/Berlin", wall(2024, 3, 31, 2, 0), "2024-03-31 01:00:00.000"},
        {"Europe/Berlin", wall(2024, 3, 31, 2, 30), "2024-03-31 01:00:00.000"},
        {"Europe/Berlin", wall(2024, 3, 31, 2, 59, 59, 500000), "2024-03-31 01:00:00.000"},
        {"Europe/Berlin", wall(2024, 3, 31, 3, 0), "2024-03-31 01:00:00.000"},
        {"Europe/Berlin", wall(2024, 3, 31, 3, 1), "2024-03-31 01:01:00.000"},
        {"Europe/Berlin", wall(2024, 10, 27, 1, 59), "2024-10-26 23:59:00.000"},
        {"Europe/Berlin", wall(2024, 10, 27, 2, 0), "2024-10-27 00:00:00.000"},
        {"Europe/Berlin", wall(2024, 10, 27, 2, 30, 0, 250), "2024-10-27 00:30:00.000250"},
        {"Europe/Berlin", wall(2024, 10, 27, 3, 0), "2024-10-27 02:00:00.000"},
        {"Europe/Berlin", wall(2024, 7, 1, 12, 0), "2024-07-01 10:00:00.000"},
        // Lord Howe Island moves its clocks by half an hour: from 02:00 to 02:30 on 6 October
        // 2024 (+10:30 to +11), and from 02:00 back to 01:30 on 7 April 2024.
        {"Australia/Lord_Howe", wall(2024, 10, 6, 2, 10), "2024-10-05 15:30:00.000"},
        {"Australia/Lord_Howe", wall(2024, 10, 6, 2, 30), "2024-10-05 15:30:00.000"},
        {"Australia/Lord_Howe", wall(2024, 4, 7, 1, 45), "2024-04-06 14:45:00.000"},
        {"Australia/Lord_Howe", wall(2024, 4, 7, 2, 0), "2024-04-06 15:30:00.000"},
    };
    for (const auto& c : cases) {
        zonetest::ScopedSystemZone zone(c.zone);
        // Confirms that the switch took effect; otherwise instantOf would work with another zone
        // and the mismatches below would mislead.
        ASSERT_EQ(QTimeZone::systemTimeZoneId(), c.zone);
        // Shown in UTC, the instant has no repeated or skipped hours, so two different instants
        // cannot look alike.
        EXPECT_EQ(localDateTimeText(localTimeIn(instantOf(c.local), QTimeZone::utc())), c.utc)
            << c.zone << " " << localDateTimeText(c.local);
    }
}

}  // namespace
}  // namespace zephron
