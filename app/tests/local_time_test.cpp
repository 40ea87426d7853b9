/*
 * Checks the text form of local times and the conversion between instants and local time. The text
 * tests build their times directly, while the zone tests send an instant through localTimeIn and
 * then localDateTimeText, so a fault in the text also fails those. The last test starts from a
 * local time instead, turns it into an instant and comes back in the system's zone. The tests
 * share no state.
 */
#include "records/local_time.h"

#include <gtest/gtest.h>

namespace zephron {
namespace {

using namespace std::chrono;

// The fraction gets six digits when something is left below the millisecond, else three: 123000us
// gives .123, but 7us gives .000007.
TEST(LocalDateTimeText, MillisecondsAlwaysMicrosecondsOnlyWhenNotZero) {
    const LocalDateTime base{local_days{year{2024} / May / day{13}} + 14h + 3min + 27s};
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
    const LocalDateTime early{local_days{year{987} / January / day{2}} + 3h + 4min + 5s};
    EXPECT_EQ(localDateTimeText(early), "0987-01-02 03:04:05.000");
    EXPECT_EQ(localDateText(early), "0987-01-02");
}

TEST(LocalTimeIn, AddsTheZonesOffsetAtThatInstantDaylightSavingIncluded) {
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    // The last argument counts microseconds, so 123000 stands for 123 ms.
    const auto utc = [](int y, unsigned m, unsigned d, int h, int mi, int s, int us) {
        return sys_time<microseconds>{sys_days{year{y} / month{m} / day{d}}} + hours{h} +
               minutes{mi} + seconds{s} + microseconds{us};
    };
    // On 27 October 00:30 and 01:30 UTC both give 02:30, the first at +2 and the second at +1, so
    // two instants can share one local text.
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

// The round trip needs times that exist in the system's zone; one skipped by a clock change could
// not come back as itself.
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

}  // namespace
}  // namespace zephron
