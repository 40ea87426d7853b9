// Input is taken once: a quick double- or triple-click, a key held down and two quick Escapes
// act on nothing the first press did not aim at. Each hazard is played as a user's input reaches
// the window (the clicks go to whatever lies under the pointer when they come), and what the box
// "tags" holds afterwards is read back from its file.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "features/home/ui/home.h"
#include "features/tags/ui/add_task_button.h"
#include "features/tags/ui/date_picker.h"
#include "features/tags/ui/month_grid.h"
#include "features/tags/ui/task_form.h"
#include "uikit/dialog_button.h"
#include "uikit/input_guard.h"
#include "uikit/painted_row_list.h"
#include "uikit/text_link.h"
#include "wiring/screens.h"

namespace zephron {
namespace {

using namespace editortest;
using Action = TaskList::Action;

// Between the clicks of a quick double-click.
constexpr auto kBetweenClicks = 120ms;
// Longer than the double-click interval.
constexpr auto kWhile = 1000ms;

// An open task with a fixed creation time. The default deadline "none" is also the text tasksOf()
// reads back for a task without one.
std::shared_ptr<TaskModel> task(std::string title, std::string deadline = "none") {
    return std::make_shared<TaskModel>(std::move(title), std::move(deadline), "none",
                                       "2024-05-01 09:00:00.000", false);
}

// A task's values copied out of its record, so that expected and stored lists compare by content
// and not by the shared pointers that hold the models.
struct StoredTask {
    std::string title;
    std::string deadline;
    bool isDone;
    friend bool operator==(const StoredTask&, const StoredTask&) = default;
};

// Keeps the order of the tag's tasks, so a comparison fails on a moved task as well as on a lost,
// added or changed one.
std::vector<StoredTask> tasksOf(const TagModel& tag) {
    std::vector<StoredTask> tasks;
    for (const auto& held : tag.tasks) {
        tasks.push_back({held->title, held->deadlineText(), held->isDone});
    }
    return tasks;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// StoredTask. Without it a failed comparison would print the struct's raw bytes.
void PrintTo(const StoredTask& task, std::ostream* out) {
    *out << task.title << " (" << task.deadline << (task.isDone ? ", done)" : ")");
}

class InputOnceTest : public EditorTest {
  protected:
    // Where the middle of `widget` is in the window.
    QPoint centreOf(const QWidget* widget) const {
        // Window coordinates, as the clicks are sent to the window itself. The widget must be a
        // descendant of the navigator for mapTo() to work.
        return widget->mapTo(&navigator_, widget->rect().center());
    }
    // Needs an editor on top. The rectangle is in the list's coordinates and is worked out at the
    // time of the call, so it must be asked for before the click that rearranges the rows.
    QPoint badgeOf(int entry, Action action) const {
        TaskList* list = editorOnTop()->taskList();
        return list->mapTo(&navigator_, list->actionRect(entry, action).center());
    }
    // `count` clicks at `at` in the window, kBetweenClicks apart: a quick double- or triple-click
    // as it reaches the window, what each click changed shown before the next one comes.
    void clicksAt(QPoint at, int count) {
        for (int i = 0; i < count; ++i) {
            if (i > 0) clock_.advance(kBetweenClicks);
            // Goes to the window and not to a widget, so Qt picks the receiver afresh each time.
            // The point stays fixed: after the first click has changed the screen, the next one
            // lands on whatever is there by then.
            QTest::mouseClick(navigator_.windowHandle(), Qt::LeftButton, {}, at);
            storetest::settle();
        }
    }
    // Escape pressed where the keyboard is, held down for `repeats` more presses.
    static void pressEscape(int repeats = 0) {
        // The first press is a fresh one and the others are marked as auto-repeat: with repeats =
        // 5, six presses arrive and five of them are repeats. No release is sent in between.
        for (int i = 0; i <= repeats; ++i) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), i > 0);
            // The focus is looked up again on each pass, because an earlier press may have closed
            // the layer that had it. Some widget must hold the focus here.
            QApplication::sendEvent(QApplication::focusWidget(), &escape);
        }
        storetest::settle();
    }
    // Opens the editor on the stored tag `index` with the form open and a task typed in.
    TagEditor* openWithTaskTyped(int index, const QString& title) {
        TagEditor* editor = open(Boxes::getTags().getAt(static_cast<std::size_t>(index)));
        editor->addTaskButton()->click();
        QTest::keyClicks(editor->taskForm()->taskInput(), title);
        // The form is shown and read before anything in it is clicked.
        clock_.advance(kWhile);
        return editor;
    }
};

TEST_F(InputOnceTest, ADoubleClickOnAddOrCancleTouchesNoTaskBeneathTheForm) {
    const std::vector<StoredTask> before = {{"Water the plants", "2024-05-20 10:00", false},
                                            {"Feed the cat", "none", false}};
    // "add" must store the new task exactly once, at the end, and "cancle" must leave the list as
    // it was. In both, a change to the first two tasks would come from the second click reaching
    // the list.
    const struct {
        const char* button;
        std::vector<StoredTask> stored;
    } cases[] = {
        {"add", {before[0], before[1], {"Buy milk", "none", false}}},
        {"cancle", before},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        storetest::StoreTest::addTag(storetest::makeTag(
            "Home", {task("Water the plants", "2024-05-20 10:00"), task("Feed the cat")}));
        TagEditor* editor = openWithTaskTyped(0, "Buy milk");
        // Used before the clicks, to find its centre; the form may be gone once the first click
        // has acted, so the button is not touched after that.
        const QAbstractButton* button = std::string(c.button) == "add"
                                            ? editor->taskForm()->addButton()
                                            : editor->taskForm()->cancelButton();

        clicksAt(centreOf(button), 2);

        const auto tags = reopenedTags();
        ASSERT_EQ(tags.size(), 1u);
        EXPECT_EQ(tasksOf(*tags[0]), c.stored);
        // Empties the box, so that index 0 and the expected size of 1 hold for the next case too.
        waitOnEventLoop(Boxes::getTags().deleteKey(*tags[0]->key()));
        // Lets the interval run out, so the last click of this case cannot count as the start of a
        // multiple click in the next.
        clock_.advance(kWhile);
    }
}

TEST_F(InputOnceTest, ADoubleClickOnABadgeActsOnItsOwnTaskOnly) {
    // After a delete the next task moves up under the pointer, and a second click that acted would
    // remove "Feed the cat" too. After "done?" the same badge stays there, and the task must
    // remain done.
    const struct {
        Action action;
        std::vector<StoredTask> stored;
    } cases[] = {
        {Action::Delete, {{"Feed the cat", "none", false}, {"Call mum", "none", false}}},
        {Action::Done,
         {{"Water the plants", "none", true},
          {"Feed the cat", "none", false},
          {"Call mum", "none", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action == Action::Delete ? "delete" : "done?");
        storetest::StoreTest::addTag(storetest::makeTag(
            "Home", {task("Water the plants"), task("Feed the cat"), task("Call mum")}));
        open(Boxes::getTags().getAt(0));
        clock_.advance(kWhile);

        clicksAt(badgeOf(0, c.action), 2);

        const auto tags = reopenedTags();
        ASSERT_EQ(tags.size(), 1u);
        EXPECT_EQ(tasksOf(*tags[0]), c.stored);
        waitOnEventLoop(Boxes::getTags().deleteKey(*tags[0]->key()));
        clock_.advance(kWhile);
    }
}

TEST_F(InputOnceTest, ATripleClickOnSaveOrDeleteActsNotOnTheHomePageThatReplacesTheEditor) {
    // Twelve tags are stored for each case: saving keeps them all, deleting takes away the one
    // being edited and leaves 11.
    const struct {
        const char* button;
        std::size_t tagsLeft;
    } cases[] = {{"save", 12}, {"delete", 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        for (int i = 0; i < 12; ++i) {
            storetest::StoreTest::addTag(storetest::makeTag("Tag " + std::to_string(i)));
        }
        navigator_.replace(homePage(), 0ms);
        storetest::settle();
        // The second argument builds the page that takes the editor's place, here a fresh home
        // page, so the later clicks have real controls to land on.
        TagEditor* editor = open(Boxes::getTags().getAt(0),
                                 []() -> std::unique_ptr<QWidget> { return homePage(); });
        clock_.advance(kWhile);
        const QWidget* button = std::string(c.button) == "save"
                                    ? static_cast<QWidget*>(editor->saveButton())
                                    : static_cast<QWidget*>(editor->deleteButton());

        // The first click is the meant one; the other two follow 120 and 240 ms after it, when the
        // home page may already lie under the pointer.
        clicksAt(centreOf(button), 3);

        EXPECT_EQ(navigator_.topDialog(), nullptr) << "no editor opened by the later clicks";
        const auto tags = reopenedTags();
        EXPECT_EQ(tags.size(), c.tagsLeft);
        // The tags were made without tasks, so a task found in one could only have come from a
        // stray click.
        for (const auto& tag : tags) EXPECT_TRUE(tag->tasks.empty()) << tag->tagName;
        for (const auto& tag : tags) waitOnEventLoop(Boxes::getTags().deleteKey(*tag->key()));
        // Takes the home page away before the next pass fills the box again.
        navigator_.replace(std::make_unique<QWidget>(), 0ms);
        clock_.advance(kWhile);
    }
}

TEST_F(InputOnceTest, ArrowKeysLeaveTheFocusOnTheDialogButton) {
    for (const Qt::Key arrow : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right}) {
        SCOPED_TRACE(arrow);
        storetest::StoreTest::addTag(storetest::makeTag("Home", {task("Water the plants")}));
        TagEditor* editor = open(Boxes::getTags().getAt(0));
        // Typed at the end of the stored name, giving "Home and garden"; the new name in the file
        // later proves that the save took place.
        QTest::keyClicks(editor->nameInput(), " and garden");
        editor->saveButton()->setFocus(Qt::TabFocusReason);

        QTest::keyClick(QApplication::focusWidget(), arrow);
        EXPECT_EQ(QApplication::focusWidget(), editor->saveButton());
        // Goes to whichever widget has the focus and not straight to the save button. Had the
        // arrow moved the focus to "delete", Return would have removed the tag.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        storetest::settle();

        const auto tags = reopenedTags();
        ASSERT_EQ(tags.size(), 1u) << "Return pressed \"save\", not \"delete\"";
        EXPECT_EQ(tags[0]->tagName, "Home and garden");
        waitOnEventLoop(Boxes::getTags().deleteKey(*tags[0]->key()));
        clock_.advance(kWhile);
    }
}

TEST_F(InputOnceTest, OneEscapeClosesOneLayer) {
    // Two separate presses 120 ms apart, against one press followed by five repeats with no time
    // passing. Either way just one layer may close.
    const struct {
        const char* how;
        int presses;
        int repeats;
    } cases[] = {{"two quick Escapes", 2, 0}, {"a held Escape", 1, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        storetest::StoreTest::addTag(storetest::makeTag("Home"));
        TagEditor* editor = openWithTaskTyped(0, "Buy milk");
        // Puts the picker over the editor, so there are two layers and an Escape too many would
        // take the editor and the typed task with it.
        editor->taskForm()->dateField()->click();
        ASSERT_NE(qobject_cast<DatePicker*>(navigator_.topDialog()), nullptr);

        for (int i = 0; i < c.presses; ++i) {
            if (i > 0) clock_.advance(kBetweenClicks);
            pressEscape(c.repeats);
        }

        ASSERT_EQ(editorOnTop(), editor) << "the picker closed, the editor stays";
        EXPECT_EQ(editor->taskForm()->taskInput()->toPlainText(), "Buy milk");
        editor->taskForm()->addButton()->click();
        storetest::settle();
        // Past the interval, an Escape counts as a new decision and closes the editor, so the
        // guard must not swallow it for good.
        clock_.advance(kWhile);
        pressEscape();
        EXPECT_EQ(navigator_.topDialog(), nullptr) << "a later Escape closes the editor";

        const auto tags = reopenedTags();
        ASSERT_EQ(tags.size(), 1u);
        // The deadline stays "none" because the picker was left by Escape and never confirmed.
        EXPECT_EQ(tasksOf(*tags[0]), (std::vector<StoredTask>{{"Buy milk", "none", false}}));
        waitOnEventLoop(Boxes::getTags().deleteKey(*tags[0]->key()));
        clock_.advance(kWhile);
    }
}

TEST_F(InputOnceTest, ADoubleClickOnPickDateLeavesThePickerOpenAndTheEarlierPick) {
    storetest::StoreTest::addTag(storetest::makeTag("Home"));
    TagEditor* editor = openWithTaskTyped(0, "Buy milk");
    editor->taskForm()->dateField()->click();
    auto* picker = qobject_cast<DatePicker*>(navigator_.topDialog());
    ASSERT_NE(picker, nullptr);
    picker->grid()->select(QDate(2024, 5, 20));
    // Confirms 20 May as the earlier pick, which the later reopening of the picker must not
    // disturb by itself.
    picker->okButton()->click();
    clock_.advance(kWhile);

    // The first click opens the picker, whose barrier then covers the window; the second arrives
    // 120 ms later on top of that.
    clicksAt(centreOf(editor->taskForm()->dateField()), 2);

    picker = qobject_cast<DatePicker*>(navigator_.topDialog());
    ASSERT_NE(picker, nullptr) << "the second click dismissed the picker it opened";
    EXPECT_EQ(editor->state().pickedDate, QString("2024-05-20"));
    // The picker answers what it was opened with, today, when it is confirmed.
    picker->okButton()->click();
    editor->taskForm()->addButton()->click();
    storetest::settle();

    const auto tags = reopenedTags();
    ASSERT_EQ(tags.size(), 1u);
    // The fixture's day is 13 May, which replaces the earlier 20 May on confirming. No time was
    // picked, and the stored deadline then ends at 23:59.
    EXPECT_EQ(tasksOf(*tags[0]),
              (std::vector<StoredTask>{{"Buy milk", "2024-05-13 23:59", false}}));
}

// Rows of 40, each pressed as a whole, counting its presses.
class CountedRows final : public PaintedRowList {
  public:
    // Sized to show its three rows in full, so the centre of the widget lies on a row and a click
    // there counts as a press.
    explicit CountedRows(QWidget* parent) : PaintedRowList(parent) {
        setRows(3, 40);
        resize(200, rowsHeight());
    }
    // Sets the very same rows, so nothing looks different; being set again is enough to count as a
    // change under the pointer.
    void setAgain() { setRows(3, 40); }
    QString accessibleRowText(int row) const override { return QString::number(row); }
    bool accessibleRowHighlighted(int) const override { return false; }
    int presses = 0;

  protected:
    void paintRow(QPainter&, int, const QRect&) override {}
    void partPressed(int, int) override { ++presses; }
};

TEST_F(InputOnceTest, APressOnWhatChangedUnderAStillPointerActsOnlyAfterTheInterval) {
    auto* rows = new CountedRows(navigator_.currentScreen());
    auto* button = new DialogButton(QStringLiteral("save"), navigator_.currentScreen());
    // Clear of the rows, which are 200 wide, so that neither control covers the other.
    button->move(300, 0);
    rows->show();
    int clicked = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&clicked] { ++clicked; });
    // Each case pairs a change with the control it affects and a counter of its own, so the counts
    // of 0 and then 1 are not disturbed by the other case.
    const struct {
        const char* what;
        std::function<void()> change;
        QWidget* control;
        std::function<int()> acted;
    } cases[] = {
        {"rows set again", [rows] { rows->setAgain(); }, rows, [rows] { return rows->presses; }},
        {"a button shown", [button] { button->show(); }, button, [&clicked] { return clicked; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Makes show() a real change in the second case; in the first it just keeps the button out
        // of the way.
        button->hide();
        const QPoint at = centreOf(c.control);
        // The pointer arrives and rests for a full interval before the change, so what holds the
        // click back is the change and not the movement.
        QTest::mouseMove(navigator_.windowHandle(), at);
        clock_.advance(kWhile);
        c.change();
        clock_.advance(kBetweenClicks);
        QTest::mouseClick(navigator_.windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_EQ(c.acted(), 0) << "it changed under the pointer just before";

        clock_.advance(kWhile);
        // 1120 ms after the change, at the same point and with no movement in between, the press
        // is accepted.
        QTest::mouseClick(navigator_.windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_EQ(c.acted(), 1) << "a while later the press is meant";
    }
}

}  // namespace
}  // namespace zephron
