// A deadline passing while the program runs, on the system clock: the notification entry turns
// from "dealine today" to "task expired" by itself, with the pointer away from the window.

#include <QDateTime>

#include "desktop_fixture.h"

namespace zephron::desktop {
namespace {

TEST_F(DesktopTest, ADeadlinePassingWhileTheProgramRunsIsToldAsExpiredWithoutAHover) {
    // The next whole minute, or the one after when the next is too near to see it still ahead.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime deadline = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()))
                                   .addSecs(now.time().second() < 52 ? 60 : 120);
    if (deadline.date() != now.date()) GTEST_SKIP() << "the deadline would fall tomorrow";
    const QString deadlineText = deadline.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    seed(folder_.path(), {std::make_shared<TagModel>(
                             std::vector<std::shared_ptr<TaskModel>>{std::make_shared<TaskModel>(
                                 "Feed the cat", deadlineText.toStdString(), "none",
                                 "2024-05-01 09:00:00.000", false)},
                             "assets/rath_glow.png", "assets/rath_border.png",
                             "2024-05-01 09:00:00.000", "Home", 1)});
    start();
    waitForElementStartingWith("list item", "dealine today");
    pointAt({0, screenSize().height() - 1});

    const auto waitFor = std::chrono::milliseconds(QDateTime::currentDateTime().msecsTo(deadline)) +
                         std::chrono::seconds(10);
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
        waitFor))
        << "still told as due today after " << deadlineText.toStdString();
}

}  // namespace
}  // namespace zephron::desktop
