// Changing a task after it was made, in the real program: "edit" on its entry and "save" (the box
// file then holds the edited task under its identifier), "reopen" on a done task, Find opening a
// task typed without its accent, and "done?" on a monthly task due on 31 January, whose next
// occurrence falls on the last day of February. Each change is taken back with Ctrl+Z.

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "desktop_fixture.h"

namespace zephron::desktop {
namespace {

// Builds a tag around the given tasks with a pending count that agrees with them: one open task
// gives 1, one done task gives 0. The count is taken before the vector is moved into the model,
// since afterwards there would be nothing left to count.
std::shared_ptr<TagModel> tagWith(const char* name, std::vector<std::shared_ptr<TaskModel>> tasks) {
    std::int64_t pending = 0;
    for (const auto& task : tasks) pending += task->isDone ? 0 : 1;
    return std::make_shared<TagModel>(std::move(tasks), "assets/rath_glow.png",
                                      "assets/rath_border.png", "2024-05-01 09:00:00.000", name,
                                      pending);
}

// Every task made here carries the same fixed uid, which lets a test check after an edit that the
// stored task is still the one it seeded.
std::shared_ptr<TaskModel> taskWith(std::string title, std::string deadline, bool isDone = false,
                                    std::optional<std::string> repeat = std::nullopt) {
    return std::make_shared<TaskModel>(TaskModel::Fields{.title = std::move(title),
                                                         .deadline = std::move(deadline),
                                                         .description = "none",
                                                         .createdAt = "2024-05-01 09:00:00.000",
                                                         .isDone = isDone,
                                                         .uid = "task-under-test",
                                                         .repeat = std::move(repeat)});
}

// The first task stored in the folder's box "tags", as the data tool dumps it.
QJsonObject storedTask(const QString& folder) {
    // The whole dump is parsed as one JSON document, while the tool prints a line per tag, so this
    // works only for a folder holding a single tag. With two, the parse fails and the result is an
    // empty object.
    const QString dump =
        run(QStringLiteral(ZEPHRON_DATA_BINARY), {"dump", "tags", "--dir", folder});
    const auto tasks =
        QJsonDocument::fromJson(dump.toUtf8()).object()["value"].toObject()["tasks"].toArray();
    return tasks.isEmpty() ? QJsonObject() : tasks[0].toObject();
}

TEST_F(DesktopTest, AnEditedTitleAndDeadlineAreStoredUnderTheTasksIdentifier) {
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    // The misspelt title is deliberate: it tells the task before the edit from the task after it,
    // and the undo step waits for it to come back.
    seed(folder_.path(),
         {tagWith("Errands", {taskWith("Water the plnats", (tomorrow + " 18:00").toStdString())})});
    start();
    click(waitForElement("list item", "Errands"));
    click(waitForElement("push button", "edit"));
    waitForElement("text", "Enter Task");
    // Selects the seeded title so that the typing replaces it. No click goes to the input first,
    // so the test also relies on "edit" putting the keyboard there.
    pressKey("ctrl+a");
    typeText("Water the plants");
    // The button is named after the time it holds, so it is found as "18:00" here and as "19:45"
    // once the picker has accepted the new time. The date is left alone.
    click(waitForElement("push button", "18:00"));
    waitForElement("dialog", "SELECT TIME");
    typeText("19");
    pressKey("Tab");
    typeText("45");
    pressKey("Return");
    waitForElement("push button", "19:45");
    click(waitForElement("push button", "save"));
    waitForElementStartingWith("list item", "Water the plants");

    // Undo, then redo, each waited for by its title so that the next key is not sent before the
    // last one has taken effect. The redo leaves the edited task in place to be saved.
    pressKey("ctrl+z");
    waitForElementStartingWith("list item", "Water the plnats");
    pressKey("ctrl+shift+z");
    waitForElementStartingWith("list item", "Water the plants");
    click(waitForElement("push button", "save"));
    click(waitForElement("push button", "Close"));
    // The box file is read only after the program has ended.
    ASSERT_EQ(program_->waitForExit(), 0);

    const QJsonObject task = storedTask(folder_.path());
    EXPECT_EQ(task["title"].toString(), "Water the plants");
    EXPECT_EQ(task["deadline"].toString(), tomorrow + " 19:45");
    EXPECT_EQ(task["uid"].toString(), "task-under-test");
}

TEST_F(DesktopTest, ADoneTaskIsReopenedAndCtrlZMakesItDoneAgain) {
    seed(folder_.path(), {tagWith("Errands", {taskWith("Post the parcel", "none", true)})});
    start();
    click(waitForElement("list item", "Errands"));
    waitForElement("label", "completed");
    click(waitForElement("push button", "reopen"));
    waitForElement("label", "deadline :none");
    waitForElement("push button", "edit");
    pressKey("ctrl+z");
    waitForElement("label", "completed");
    waitForElement("push button", "reopen");
}

TEST_F(DesktopTest, FindOpensATaskTypedWithoutItsAccent) {
    seed(folder_.path(), {tagWith("Errands", {taskWith("Buy bread", "none")}),
                          tagWith("Weekend", {taskWith("Coffee at the Café", "none")})});
    start();
    waitForElement("list item", "Weekend");
    pressKey("ctrl+f");
    waitForElement("text", "Find");
    // Typed without the accent, this has to match "Café" in the second tag, and the result must
    // open that tag rather than "Errands".
    typeText("cafe");
    waitForElement("list", "Results");
    click(waitForElementStartingWith("list item", "tag: Weekend, task: Coffee at the Café"));
    waitForElement("dialog", "Tag editor");
    waitForElementStartingWith("list item", "Coffee at the Café");
}

TEST_F(DesktopTest, AMonthlyTaskDoneOn31JanuaryComesBackOnTheLastDayOfFebruary) {
    const QDateTime now = QDateTime::currentDateTime();
    // Next year's 31 January lies ahead on whatever day the test runs. From 10 May 2024 it is 31
    // January 2025, and the expected date becomes 2025-02-28; in a leap year daysInMonth() gives
    // 29.
    const QDateTime morning(QDate(now.date().year() + 1, 1, 31), QTime(9, 0));
    const QDate february = QDate(morning.date().year(), 2, 1);
    const QString lastOfFebruary =
        QDate(february.year(), 2, february.daysInMonth()).toString(Qt::ISODate);
    // The rule names days 28 to 31 and BYSETPOS=-1 keeps the last one the month has: 31 in
    // January, 28 or 29 in February.
    seed(folder_.path(),
         {tagWith("Home", {taskWith("Pay the rent",
                                    morning.date().toString(Qt::ISODate).toStdString() + " 18:00",
                                    false, "FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1")})});
    // The program starts at about 09:00 on the due day, nine hours before the 18:00 deadline.
    startWithClockShiftedBy(std::chrono::milliseconds(now.msecsTo(morning)));
    click(waitForElement("list item", "Home"));
    waitForElementStartingWith("list item", "Pay the rent, description: none, every month");
    click(waitForElement("push button", "done?"));
    waitForElement("label", "completed");
    waitForElement("label", "deadline :" + lastOfFebruary + " 18:00");

    pressKey("ctrl+z");
    // The undo has to remove the completed entry and also bring the January deadline back, so both
    // are checked.
    ASSERT_TRUE(eventually([&] {
        return !atspi_->find(application_, [](const AccessibleSnapshot& seen) {
            return seen.role == "label" && seen.name == "completed";
        });
    })) << "the undo takes the done task back";
    waitForElement("label", "deadline :" + morning.date().toString(Qt::ISODate) + " 18:00");
}

}  // namespace
}  // namespace zephron::desktop
