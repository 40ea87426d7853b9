// Keys held down on the real X server, which repeats them as releases and presses of one time
// stamp: a held Space on a task's "done?" marks that task done and nothing else, Enter on the
// editor's "delete" (held, or pressed twice quickly) leaves the tag deleted, and a held Escape in
// the date picker closes the picker only, keeping the task typed in the form.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include "desktop_fixture.h"

namespace zephron::desktop {
namespace {

std::shared_ptr<TaskModel> task(const char* title) {
    return std::make_shared<TaskModel>(title, "none", "none", "2024-05-01 09:00:00.000", false);
}

std::shared_ptr<TagModel> tag(const char* name, std::vector<std::shared_ptr<TaskModel>> tasks) {
    const auto pending = static_cast<std::int64_t>(tasks.size());
    return std::make_shared<TagModel>(std::move(tasks), "assets/rath_glow.png",
                                      "assets/rath_border.png", "2024-05-01 09:00:00.000", name,
                                      pending);
}

class HeldKeysTest : public DesktopTest {
  protected:
    // The tags the folder's file holds, after the program has closed, by name, with their tasks'
    // titles and whether each is done.
    QStringList storedTags() {
        if (program_) {
            click(waitForElement("push button", "Close"));
            EXPECT_EQ(program_->waitForExit(), 0);
            program_.reset();
        }
        QStringList tags;
        const QStringList lines =
            run(QStringLiteral(ZEPHRON_DATA_BINARY), {"dump", "tags", "--dir", dataFolder()})
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            const QJsonObject value =
                QJsonDocument::fromJson(line.toUtf8()).object()["value"].toObject();
            QStringList tasks;
            for (const auto& held : value["tasks"].toArray()) {
                tasks << held.toObject()["title"].toString() +
                             (held.toObject()["isDone"].toBool() ? "+" : "");
            }
            tags << value["tagName"].toString() + ": " + tasks.join(' ');
        }
        return tags;
    }
    bool dialogNamed(const QString& name) const {
        return atspi_
            ->find(application_,
                   [&](const AccessibleSnapshot& seen) {
                       return seen.role == "dialog" && seen.name == name;
                   })
            .has_value();
    }
};

TEST_F(HeldKeysTest, AHeldSpaceOnDoneMarksThatTaskDoneAndNothingElse) {
    seed(dataFolder(), {tag("Garden", {task("Sow"), task("Water"), task("Weed")})});
    start();
    click(waitForElement("list item", "Garden"));
    waitForElement("dialog", "Tag editor");
    // From the name to "add new task" and on to the list, whose keyboard starts on "done?".
    pressKey("Tab");
    pressKey("Tab");

    holdKey("space", 3s);
    QThread::msleep(500);
    click(waitForElement("push button", "close"));

    EXPECT_EQ(storedTags().join(" / ").toStdString(), "Garden: Sow+ Water Weed");
}

TEST_F(HeldKeysTest, EnterOnDeleteLeavesTheTagDeletedHeldOrPressedTwiceQuickly) {
    seed(dataFolder(), {tag("Garden", {task("Sow")}), tag("Kitchen", {task("Bake")}),
                        tag("Shed", {task("Paint")})});
    start();
    for (const char* name : {"Garden", "Kitchen"}) {
        SCOPED_TRACE(name);
        click(waitForElement("list item", name));
        waitForElement("dialog", "Tag editor");
        // From the name past "add new task", the list and "save" to "delete".
        for (int i = 0; i < 4; ++i) pressKey("Tab");
        if (QString(name) == "Garden") {
            holdKey("Return", 3s);
        } else {
            run("xdotool", {"key", "--delay", "300", "Return", "Return"});
        }
        ASSERT_TRUE(eventually([&] { return !dialogNamed("Tag editor"); }));
        // Past the toast's time to act on a stray key.
        QThread::msleep(1000);
        EXPECT_FALSE(atspi_->find(application_, [&](const AccessibleSnapshot& seen) {
            return seen.role == "list item" && seen.name == name;
        })) << "the deletion was undone";
    }
    EXPECT_EQ(storedTags().join(" / ").toStdString(), "Shed: Paint");
}

TEST_F(HeldKeysTest, AHeldEscapeInThePickerClosesThePickerOnly) {
    seed(dataFolder(), {tag("Garden", {})});
    start();
    click(waitForElement("list item", "Garden"));
    waitForElement("dialog", "Tag editor");
    click(waitForElement("push button", "add new task"));
    click(waitForElement("text", "Enter Task"));
    typeText("Sow");
    click(waitForElement("push button", "pick date"));
    waitForElement("dialog", "SELECT DATE");

    holdKey("Escape", 3s);
    QThread::msleep(500);

    EXPECT_FALSE(dialogNamed("SELECT DATE"));
    ASSERT_TRUE(dialogNamed("Tag editor")) << "the editor behind the picker closed too";
    click(waitForElement("push button", "add"));
    waitForElementStartingWith("list item", "Sow");
    click(waitForElement("push button", "close"));
    EXPECT_EQ(storedTags().join(" / ").toStdString(), "Garden: Sow");
}

}  // namespace
}  // namespace zephron::desktop
