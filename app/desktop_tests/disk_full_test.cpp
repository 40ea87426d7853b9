// A full disk under the real program: its data folder on a small disk of its own, filled while it
// runs. A task added then is told as not saved, with the system's reason, and is not shown as if
// it were; once the disk has room again "Retry" saves it, and it is there at the next start. A
// program closed with the disk still full ends as usual and keeps what was stored, undamaged.

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "desktop_fixture.h"

namespace zephron::desktop {
namespace {

const QString kTask = QStringLiteral("Water the plants");
const QString kNotSaved =
    QStringLiteral("Not saved: Task \"Water the plants\" added (No space left on device)");

class DiskFullTest : public SmallDiskTest {
  protected:
    // A tag whose tasks make its record larger than a page of the disk: a full disk has no room
    // for it in the spare end of its file's last page.
    void seedLongTag() {
        std::vector<std::shared_ptr<TaskModel>> tasks;
        for (const char* title : {"Groceries", "Hardware store", "Post office"}) {
            tasks.push_back(std::make_shared<TaskModel>(title, "none", std::string(1500, 'x'),
                                                        "2024-05-01 09:00:00.000", false));
        }
        seed(dataFolder(),
             {std::make_shared<TagModel>(tasks, "assets/rath_glow.png", "assets/rath_border.png",
                                         "2024-05-01 09:00:00.000", "Errands", 3)});
    }

    bool hasDialog() {
        return atspi_
            ->find(application_,
                   [](const AccessibleSnapshot& seen) { return seen.role == "dialog"; })
            .has_value();
    }
    bool listsTask() {
        return atspi_
            ->find(application_,
                   [](const AccessibleSnapshot& seen) {
                       return seen.role == "list item" && seen.name.contains(kTask);
                   })
            .has_value();
    }

    void openErrands() {
        click(waitForElement("list item", "Errands"));
        waitForElement("dialog", "Tag editor");
    }
    // Types the task into the editor's form and presses "add".
    void addTask() {
        click(waitForElement("push button", "add new task"));
        click(waitForElement("text", "Enter Task"));
        typeText(kTask);
        click(waitForElement("push button", "add"));
    }
    // Leaves the editor, closes the window and returns the program's exit status.
    int closeAll() {
        click(waitForElement("push button", "close"));
        EXPECT_TRUE(eventually([&] { return !hasDialog(); })) << "the editor closes";
        click(waitForElement("push button", "Close"));
        return program_->waitForExit();
    }

    // The titles of the tasks stored in the tag, read from its box file.
    QStringList storedTasks() const {
        const QString dump =
            run(QStringLiteral(ZEPHRON_DATA_BINARY), {"dump", "tags", "--dir", dataFolder()});
        QStringList titles;
        const QJsonObject tag = QJsonDocument::fromJson(dump.toUtf8()).object()["value"].toObject();
        for (const auto& task : tag["tasks"].toArray()) {
            titles << task.toObject()["title"].toString();
        }
        return titles;
    }
    // The files of the data folder that set aside a damaged part of a box file.
    QStringList damageSideFiles() const {
        return QDir(dataFolder()).entryList({"*.damaged-*", "*.zorvd"}, QDir::Files);
    }
};

TEST_F(DiskFullTest, ATaskAddedOnAFullDiskIsToldAndSavedByRetryOnceThereIsRoom) {
    seedLongTag();
    start();
    ASSERT_TRUE(fillDisk());

    openErrands();
    addTask();
    const Accessible told = waitForElement("alert message", kNotSaved);
    // The user reads it, the pointer on it, which keeps it shown.
    pointAt(atspi_->extents(told).center());
    EXPECT_TRUE(eventually([&] { return !listsTask(); }))
        << "the editor lists a task that was not saved";

    ASSERT_TRUE(disk_->free());
    click(waitForElement("push button", "Retry"));
    waitForElementStartingWith("list item", kTask);
    ASSERT_EQ(closeAll(), 0);
    EXPECT_EQ(storedTasks().join(", ").toStdString(),
              "Groceries, Hardware store, Post office, Water the plants");
    EXPECT_EQ(damageSideFiles(), QStringList());

    start();
    openErrands();
    waitForElementStartingWith("list item", kTask);
    ASSERT_EQ(closeAll(), 0);
}

TEST_F(DiskFullTest, AProgramClosedWithTheDiskFullEndsAsUsualAndKeepsWhatWasStored) {
    seedLongTag();
    start();
    ASSERT_TRUE(fillDisk());

    openErrands();
    addTask();
    waitForElement("alert message", kNotSaved);
    EXPECT_EQ(closeAll(), 0);

    ASSERT_TRUE(disk_->free());
    EXPECT_EQ(storedTasks().join(", ").toStdString(), "Groceries, Hardware store, Post office");
    EXPECT_EQ(damageSideFiles(), QStringList());
    start();
    openErrands();
    waitForElementStartingWith("list item", "Post office");
    EXPECT_FALSE(listsTask());
    ASSERT_EQ(closeAll(), 0);
}

}  // namespace
}  // namespace zephron::desktop
