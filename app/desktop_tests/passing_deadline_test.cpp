// A deadline passing while the program runs, on the system clock: the notification entry turns
// from "dealine today" to "task expired" by itself, with the pointer away from the window. The
// program's wall clock is moved to seconds before the next whole minute, so the test does not
// wait for one.

#include <QDateTime>

#include "desktop_fixture.h"

namespace zephron::desktop {
namespace {

// Long enough for the program to start and show the entry as due today under the sanitizers.
constexpr std::chrono::seconds kLeadBeforeTheDeadline{12};

TEST_F(DesktopTest, ADeadlinePassingWhileTheProgramRunsIsToldAsExpiredWithoutAHover) {
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime deadline =
        QDateTime(now.date(), QTime(now.time().hour(), now.time().minute())).addSecs(60);
    if (deadline.date() != now.date()) GTEST_SKIP() << "the deadline would fall tomorrow";
    const QString deadlineText = deadline.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    seed(folder_.path(), {std::make_shared<TagModel>(
                             std::vector<std::shared_ptr<TaskModel>>{std::make_shared<TaskModel>(
                                 "Feed the cat", deadlineText.toStdString(), "none",
                                 "2024-05-01 09:00:00.000", false)},
                             "assets/rath_glow.png", "assets/rath_border.png",
                             "2024-05-01 09:00:00.000", "Home", 1)});
    const qint64 shift =
        now.msecsTo(deadline) - std::chrono::milliseconds(kLeadBeforeTheDeadline).count();
    startWithClockShiftedBy(std::chrono::milliseconds(shift));
    waitForElementStartingWith("list item", "dealine today");
    pointAt({0, screenSize().height() - 1});

    EXPECT_TRUE(eventually(
        [&] {
            return atspi_
                ->find(application_,
                       [](const AccessibleSnapshot& seen) {
                           return seen.role == "list item" &&
                                  seen.name.startsWith(QStringLiteral("task expired"));
                       })
                .has_value();
        },
        kLeadBeforeTheDeadline + std::chrono::seconds(10)))
        << "still told as due today after " << deadlineText.toStdString();
}

}  // namespace
}  // namespace zephron::desktop
