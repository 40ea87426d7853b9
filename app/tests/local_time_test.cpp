#include "local_time.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace zephron {
namespace {

using namespace std::chrono;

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

TEST(LocalNow, IsTheWallClockTime) {
    const QDateTime before = QDateTime::currentDateTime();
    const std::string now = localDateTimeText(localNow());
    const QDateTime after = QDateTime::currentDateTime();
    const QDateTime parsed =
        QDateTime::fromString(QString::fromStdString(now.substr(0, 23)), "yyyy-MM-dd HH:mm:ss.zzz");
    ASSERT_TRUE(parsed.isValid()) << now;
    EXPECT_GE(parsed, before.addMSecs(-1));
    EXPECT_LE(parsed, after);
}

}  // namespace
}  // namespace zephron
