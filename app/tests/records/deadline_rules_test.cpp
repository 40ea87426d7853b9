#include "records/deadline_rules.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zephron {
namespace {

using namespace std::chrono;

LocalDateTime at(int y, unsigned mo, unsigned d, int h, int mi, int s, int us = 0) {
    return LocalDateTime{local_days{year{y} / month{mo} / day{d}}} + hours{h} + minutes{mi} +
           seconds{s} + microseconds{us};
}

TEST(DeadlineInstant, IsSecondZeroOfTheDeadlinesMinute) {
    EXPECT_EQ(deadlineInstant("2024-05-13 23:59"), at(2024, 5, 13, 23, 59, 0));
    EXPECT_EQ(deadlineInstant("2024-02-29 00:00"), at(2024, 2, 29, 0, 0, 0));
}

TEST(DeadlineInstant, NoneAndMalformedTextHaveNoInstant) {
    for (const char* text :
         {"none", "", "2024-05-13", "2024-05-13 23:59:00", "2024-5-13 23:59", "2024-05-13T23:59",
          "2024-05-13 24:00", "2024-05-13 23:60", "2024-13-01 10:00", "2023-02-29 10:00",
          "2024-05-32 10:00", "abcd-05-13 10:00", "2024-05-13 2:59 "}) {
        EXPECT_FALSE(deadlineInstant(text).has_value()) << text;
    }
}

struct Judgement {
    const char* name;
    const char* deadline;
    LocalDateTime now;
    bool ahead;
    bool passed;
    bool dueToday;
    DeadlineRow row;
    TaskBadge badge;  // for a task that is not done
    bool canMarkDone;
};

void PrintTo(const Judgement& j, std::ostream* out) { *out << j.name; }

std::string nameOf(const ::testing::TestParamInfo<Judgement>& info) { return info.param.name; }

class DeadlineJudgements : public ::testing::TestWithParam<Judgement> {};

TEST_P(DeadlineJudgements, AgreeAcrossEveryRule) {
    const Judgement& j = GetParam();
    EXPECT_EQ(isAhead(j.deadline, j.now), j.ahead);
    EXPECT_EQ(isPassed(j.deadline, j.now), j.passed);
    EXPECT_EQ(isDueToday(j.deadline, j.now), j.dueToday);
    EXPECT_EQ(deadlineRow(j.deadline, j.now), j.row);
    EXPECT_EQ(taskBadge(false, j.deadline, j.now), j.badge);
    EXPECT_EQ(canMarkDone(j.deadline, j.now), j.canMarkDone);
    EXPECT_EQ(isDoneOffered(false, j.deadline, j.now), j.canMarkDone);
}

constexpr auto kDeadline = "2024-05-13 23:59";
constexpr auto NoRow = DeadlineRow::None;
constexpr auto ExpiredRow = DeadlineRow::Expired;
constexpr auto DueTodayRow = DeadlineRow::DueToday;
constexpr auto DeadlineBadge = TaskBadge::Deadline;
constexpr auto ExpiredBadge = TaskBadge::Expired;

INSTANTIATE_TEST_SUITE_P(
    AroundTheInstant, DeadlineJudgements,
    ::testing::Values(
        // A second before the minute: ahead and due today.
        Judgement{"SecondBefore", kDeadline, at(2024, 5, 13, 23, 58, 59), true, false, true,
                  DueTodayRow, DeadlineBadge, true},
        // A microsecond before.
        Judgement{"MicrosecondBefore", kDeadline, at(2024, 5, 13, 23, 58, 59, 999999), true, false,
                  true, DueTodayRow, DeadlineBadge, true},
        // Exactly at the instant: neither ahead nor passed; the badge already says Expired,
        // yet "done?" is still accepted and the home page lists it as due today.
        Judgement{"AtTheInstant", kDeadline, at(2024, 5, 13, 23, 59, 0), false, false, true,
                  DueTodayRow, ExpiredBadge, true},
        // A microsecond after: passed.
        Judgement{"MicrosecondAfter", kDeadline, at(2024, 5, 13, 23, 59, 0, 1), false, true, false,
                  ExpiredRow, ExpiredBadge, false},
        // Within the deadline's own minute.
        Judgement{"WithinTheMinute", kDeadline, at(2024, 5, 13, 23, 59, 30), false, true, false,
                  ExpiredRow, ExpiredBadge, false},
        // The day before: ahead, not due today, no row.
        Judgement{"DayBefore", kDeadline, at(2024, 5, 12, 23, 59, 30), true, false, false, NoRow,
                  DeadlineBadge, true},
        // Days later.
        Judgement{"DaysLater", kDeadline, at(2024, 6, 1, 8, 0, 0), false, true, false, ExpiredRow,
                  ExpiredBadge, false},
        // Earlier today but already passed is expired, not due today.
        Judgement{"EarlierToday", "2024-05-13 08:00", at(2024, 5, 13, 9, 0, 0), false, true, false,
                  ExpiredRow, ExpiredBadge, false}),
    nameOf);

INSTANTIATE_TEST_SUITE_P(
    WithoutADeadline, DeadlineJudgements,
    ::testing::Values(Judgement{"None", "none", at(2024, 5, 13, 12, 0, 0), false, false, false,
                                NoRow, DeadlineBadge, true},
                      // A stored text in neither form is judged like "none" and never throws.
                      Judgement{"NotADate", "tomorrow", at(2024, 5, 13, 12, 0, 0), false, false,
                                false, NoRow, DeadlineBadge, true},
                      Judgement{"HourOutOfRange", "2024-05-13 25:00", at(2024, 5, 13, 12, 0, 0),
                                false, false, false, NoRow, DeadlineBadge, true}),
    nameOf);

TEST(DeadlineRules, ADoneTaskIsCompletedAndOffersNoDone) {
    const auto now = at(2024, 5, 13, 12, 0, 0);
    for (const char* deadline : {"none", "2024-05-13 08:00", "2024-05-14 08:00"}) {
        EXPECT_EQ(taskBadge(true, deadline, now), TaskBadge::Completed) << deadline;
        EXPECT_FALSE(isDoneOffered(true, deadline, now)) << deadline;
    }
}

TEST(DeadlineRules, TheCurrentMinuteIsAlreadyPassedWhenATaskIsAdded) {
    // "add" composes today's date with the picked minute; second 0 of it lies behind now.
    const auto now = at(2024, 5, 13, 14, 3, 27, 123000);
    EXPECT_TRUE(isPassed("2024-05-13 14:03", now));
    EXPECT_FALSE(isPassed("2024-05-13 14:04", now));
}

}  // namespace
}  // namespace zephron
