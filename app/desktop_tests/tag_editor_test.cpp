// The tag editor in the real program, used as a user would: the real pointer on a tag row, a task
// typed on the keyboard, a deadline picked in the date and time pickers, "add" and "save"; the
// box file then holds the task with its deadline. A triple-click on "delete" deletes the one tag
// it aimed at, though the home page comes back under the pointer between its clicks.

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include "desktop_fixture.h"

namespace zephron::desktop {
namespace {

TEST_F(DesktopTest, AUserAddsATaskWithADeadlineToATagAndSavesIt) {
    seedTags({"Errands"});
    start();
    click(waitForElement("list item", "Errands"));
    waitForElement("dialog", "Tag editor");

    click(waitForElement("push button", "add new task"));
    click(waitForElement("text", "Enter Task"));
    typeText("Water the plants");

    // Tomorrow, picked with the keyboard in the date picker, which opens on today.
    click(waitForElement("push button", "pick date"));
    waitForElement("dialog", "SELECT DATE");
    pressKey("Right");
    pressKey("Return");
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    waitForElement("push button", tomorrow);

    click(waitForElement("push button", "pick time"));
    waitForElement("dialog", "SELECT TIME");
    typeText("18");
    pressKey("Tab");
    typeText("30");
    pressKey("Return");
    waitForElement("push button", "18:30");

    click(waitForElement("push button", "add"));
    waitForElementStartingWith("list item", "Water the plants");
    click(waitForElement("push button", "save"));
    ASSERT_TRUE(eventually([&] {
        return !atspi_->find(application_,
                             [](const AccessibleSnapshot& seen) { return seen.role == "dialog"; });
    })) << "the editor closes on save";
    click(waitForElement("push button", "Close"));
    ASSERT_EQ(program_->waitForExit(), 0);

    const QString dump =
        run(QStringLiteral(ZEPHRON_DATA_BINARY), {"dump", "tags", "--dir", folder_.path()});
    const QJsonObject tag = QJsonDocument::fromJson(dump.toUtf8()).object()["value"].toObject();
    const auto tasks = tag["tasks"].toArray();
    ASSERT_EQ(tasks.size(), 1) << dump.toStdString();
    EXPECT_EQ(tasks[0].toObject()["title"].toString(), "Water the plants");
    EXPECT_EQ(tasks[0].toObject()["deadline"].toString(), tomorrow + " 18:30");
    EXPECT_EQ(tag["pendingCount"].toInt(), 1);
}

TEST_F(DesktopTest, ATripleClickOnDeleteDeletesOnlyTheTagItAimedAt) {
    // Enough tags that rows of the home page lie under the editor's buttons.
    std::vector<QString> names;
    for (int i = 1; i <= 12; ++i)
        names.push_back(QStringLiteral("Tag %1").arg(i, 2, 10, QChar('0')));
    seedTags(names);
    start();
    click(waitForElement("list item", "Tag 01"));
    waitForElement("dialog", "Tag editor");

    click(waitForElement("push button", "delete"), 3);
    ASSERT_TRUE(eventually([&] {
        return !atspi_->find(application_,
                             [](const AccessibleSnapshot& seen) { return seen.role == "dialog"; });
    })) << "the editor closes on delete";
    // Past the double-click interval: a click that reached the home page would have opened
    // another tag's editor by now.
    QThread::msleep(1000);
    EXPECT_FALSE(atspi_->find(application_, [](const AccessibleSnapshot& seen) {
        return seen.role == "dialog";
    })) << "a later click of the series opened an editor";
    click(waitForElement("push button", "Close"));
    ASSERT_EQ(program_->waitForExit(), 0);

    const QStringList lines =
        run(QStringLiteral(ZEPHRON_DATA_BINARY), {"dump", "tags", "--dir", folder_.path()})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList stored;
    for (const QString& line : lines) {
        stored << QJsonDocument::fromJson(line.toUtf8())
                      .object()["value"]
                      .toObject()["tagName"]
                      .toString();
    }
    names.erase(names.begin());
    EXPECT_EQ(stored.join(", ").toStdString(),
              QStringList(names.begin(), names.end()).join(", ").toStdString());
}

}  // namespace
}  // namespace zephron::desktop
