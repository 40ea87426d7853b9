// A key is taken once, however the window system marks its repeats: a held Space, Enter or
// Escape, played as X11 delivers it (releases and presses that share a time stamp, none marked
// as a repeat), changes nothing the first press did not change, and a quick second press lands on
// nothing that turns it into another action on the same item.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "features/home/ui/home.h"
#include "features/home/ui/tag_list.h"
#include "features/home/ui/tags_panel.h"
#include "features/menu/ui/change_username.h"
#include "features/tags/ui/add_task_button.h"
#include "features/tags/ui/date_picker.h"
#include "features/tags/ui/task_form.h"
#include "held_key.h"
#include "uikit/dialog_button.h"
#include "uikit/dialog_frame.h"
#include "uikit/field_dialog.h"
#include "uikit/toast.h"
#include "wiring/screens.h"
#include "wiring/undo_controls.h"

namespace zephron {
namespace {

using namespace editortest;
using heldkey::KeyboardTime;
using Action = TaskList::Action;

// A pending task without deadline or description. The tests tell their tasks apart by title alone.
std::shared_ptr<TaskModel> task(std::string title) {
    return std::make_shared<TaskModel>(std::move(title), "none", "none", "2024-05-01 09:00:00.000",
                                       false);
}

// The part of a task these tests compare. Dates and identifiers stay out, so an expected list can
// be written as title and state.
struct StoredTask {
    std::string title;
    bool isDone;
    // Comparing whole vectors with EXPECT_EQ needs this operator.
    friend bool operator==(const StoredTask&, const StoredTask&) = default;
};

// GoogleTest finds this by the type's namespace, so it has to stay beside StoredTask. A failure
// then reads "Sow (done)" instead of raw bytes.
void PrintTo(const StoredTask& task, std::ostream* out) {
    *out << task.title << (task.isDone ? " (done)" : "");
}

// The tests work on the live editor, play keys through keys_, and then compare storedTasks(),
// which goes by the reopened box and not by what the widgets show. Tests that loop over kPressings
// call emptyTags() at the end of each round, because every round starts by adding its tags again
// and opening the one at index 0.
class HeldKeysTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        new UndoControls(navigator_);
    }

    // The tasks of the stored tag `index`, as its file holds them.
    std::vector<StoredTask> storedTasks(std::size_t index = 0) {
        std::vector<StoredTask> tasks;
        for (const auto& held : reopenedTags().at(index)->tasks) {
            tasks.push_back({held->title, held->isDone});
        }
        return tasks;
    }

    // Removes every tag, between the cases of a test.
    void emptyTags() {
        // The dialogs go before the tags do, and their deferred deletes run at once, so no editor
        // is left open on a tag that no longer exists.
        while (navigator_.dismissTopDialog()) {
        }
        runDeferredDeletes();
        std::vector<zorv::Key> keys;
        for (const auto& tag : Boxes::getTags().values()) keys.push_back(*tag->key());
        waitOnEventLoop(Boxes::getTags().deleteAll(std::move(keys)));
        // Without this, an Undo in the next round could bring back a tag of this one.
        changeHistory().clear();
        storetest::settle();
    }

    KeyboardTime keys_{clock_};
};

// What the user does, quickly or holding the key.
struct Pressing {
    const char* how;
    // When this is set, press() does not look at `apart`, which is why the held entry leaves it
    // empty.
    bool held;
    std::chrono::milliseconds apart;  // between two taps
};
// Two taps are tried at two distances beside the long hold, because a second real press is a key
// event of its own and not a repeat, and so may be treated differently.
const Pressing kPressings[] = {{"held for 3 s", true, {}},
                               {"pressed twice 150 ms apart", false, 150ms},
                               {"pressed twice 300 ms apart", false, 300ms}};

// The second tap carries the gap: with the 300 ms entry the key goes down, comes up, and is tapped
// again 300 ms on.
void press(KeyboardTime& keys, Qt::Key key, const Pressing& pressing) {
    if (pressing.held) {
        keys.hold(key, 3s);
    } else {
        keys.tap(key);
        keys.tap(key, pressing.apart);
    }
}

// Three pending tasks, so that a repeat going astray has somewhere to go: marking the neighbour
// would show as Water done. The first press turns Sow to done, the list stays on entry 0 with no
// badge chosen, and so the presses that follow have nothing to act on.
TEST_F(HeldKeysTest, DoneMarksItsOwnTaskOnlyAndTheKeyboardLandsOnNoOtherBadgeOfIt) {
    for (const Pressing& pressing : kPressings) {
        SCOPED_TRACE(pressing.how);
        addTag(storetest::makeTag("Home", {task("Sow"), task("Water"), task("Weed")}));
        TagEditor* editor = open(Boxes::getTags().getAt(0));
        TaskList* list = editor->taskList();
        list->setFocus(Qt::TabFocusReason);
        // Taking the keyboard by Tab chooses Done of the first task. The rest of the round depends
        // on that starting place.
        ASSERT_EQ(list->currentAction(), Action::Done);

        press(keys_, Qt::Key_Space, pressing);

        EXPECT_EQ(list->currentEntry(), 0);
        EXPECT_EQ(list->currentAction(), std::nullopt)
            << "no badge of the task is chosen once its own is gone";
        EXPECT_EQ(storedTasks(),
                  (std::vector<StoredTask>{{"Sow", true}, {"Water", false}, {"Weed", false}}));
        // The next round opens the tag at index 0 again, which must not be this round's with Sow
        // already done.
        emptyTags();
        storetest::settle();
    }
}

// The other side of the test above: having no badge chosen must not leave the keyboard stuck. Down
// goes from entry 0 to entry 1 and chooses its Done badge, and a fresh Space then marks Water.
TEST_F(HeldKeysTest, AfterDoneAnArrowChoosesABadgeAgain) {
    addTag(storetest::makeTag("Home", {task("Sow"), task("Water")}));
    TagEditor* editor = open(Boxes::getTags().getAt(0));
    TaskList* list = editor->taskList();
    list->setFocus(Qt::TabFocusReason);
    keys_.tap(Qt::Key_Space);
    ASSERT_EQ(list->currentAction(), std::nullopt);

    keys_.tap(Qt::Key_Down);
    EXPECT_EQ(list->currentEntry(), 1);
    EXPECT_EQ(list->currentAction(), Action::Done);
    keys_.tap(Qt::Key_Space);
    EXPECT_EQ(storedTasks(), (std::vector<StoredTask>{{"Sow", true}, {"Water", true}}));
}

TEST_F(HeldKeysTest, DeleteTakesOneTaskAndTheNextOneIsNotChosenUnderTheKeyboard) {
    for (const Pressing& pressing : kPressings) {
        SCOPED_TRACE(pressing.how);
        addTag(storetest::makeTag("Home", {task("Sow"), task("Water"), task("Weed")}));
        TagEditor* editor = open(Boxes::getTags().getAt(0));
        TaskList* list = editor->taskList();
        list->setFocus(Qt::TabFocusReason);
        // Two steps right lead from Done to Delete, which the assertion confirms before the key is
        // played.
        QTest::keyClick(list, Qt::Key_Right);
        QTest::keyClick(list, Qt::Key_Right);
        ASSERT_EQ(list->currentAction(), Action::Delete);

        press(keys_, Qt::Key_Space, pressing);

        // Once Sow is gone, Water moves up into its place. If its Delete badge were chosen there,
        // the second press would take it too and leave Weed alone.
        EXPECT_EQ(storedTasks(), (std::vector<StoredTask>{{"Water", false}, {"Weed", false}}));
        emptyTags();
        storetest::settle();
    }
}

// The first Enter adds the task; the repeats then arrive wherever the keyboard has gone, which may
// be the text field of a form ready for the next task.
TEST_F(HeldKeysTest, EnterOnAddAddsOneTaskAndTypesNothingIntoTheNextForm) {
    addTag(storetest::makeTag("Home"));
    TagEditor* editor = open(Boxes::getTags().getAt(0));
    editor->addTaskButton()->click();
    QTest::keyClicks(editor->taskForm()->taskInput(), "Sow");
    editor->taskForm()->addButton()->setFocus(Qt::TabFocusReason);

    keys_.hold(Qt::Key_Return, 3s);

    EXPECT_EQ(editor->taskList()->entryCount(), 1);
    // Whether the form stays open is left to the editor. If it does, its field has to be empty, as
    // each repeat of Enter that reached it would have typed a line break.
    if (editor->taskForm()->isVisible()) {
        EXPECT_EQ(editor->taskForm()->taskInput()->toPlainText(), "") << "line breaks typed";
    }
    EXPECT_EQ(storedTasks(), (std::vector<StoredTask>{{"Sow", false}}));
}

TEST_F(HeldKeysTest, EnterInTheNameMovesOnOnceAndPressesNothing) {
    addTag(storetest::makeTag("Home", {task("Sow")}));
    TagEditor* editor = open(Boxes::getTags().getAt(0));
    editor->nameInput()->setFocus(Qt::TabFocusReason);
    // Read before the key is played, as the place where one step on from the name should lead.
    QWidget* next = editor->nameInput()->nextInFocusChain();

    keys_.hold(Qt::Key_Return, 3s);

    // A repeat that reached a button further on could have closed the editor or changed the task;
    // both are ruled out here.
    EXPECT_EQ(editorOnTop(), editor);
    EXPECT_NE(QApplication::focusWidget(), editor->nameInput());
    // The next widget in the chain may be a container that passes the keyboard to a child, so
    // focus inside it counts as well.
    EXPECT_TRUE(next == QApplication::focusWidget() ||
                next->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(storedTasks(), (std::vector<StoredTask>{{"Sow", false}}));
}

// The first Escape closes the picker, which puts the editor on top while the key is still down.
// The repeats then go to the editor and must close nothing there, or the typed "Sow" would be
// lost.
TEST_F(HeldKeysTest, EscapeInThePickerClosesThePickerOnlyAndTheTypedTaskStays) {
    addTag(storetest::makeTag("Home"));
    TagEditor* editor = open(Boxes::getTags().getAt(0));
    editor->addTaskButton()->click();
    QTest::keyClicks(editor->taskForm()->taskInput(), "Sow");
    editor->taskForm()->dateField()->click();
    ASSERT_NE(qobject_cast<DatePicker*>(navigator_.topDialog()), nullptr);

    keys_.hold(Qt::Key_Escape, 3s);

    ASSERT_EQ(editorOnTop(), editor) << "the editor behind the picker closed too";
    EXPECT_EQ(editor->taskForm()->taskInput()->toPlainText(), "Sow");
}

// Two tags are stored and one is deleted, so the count tells the outcome: 1 when the deletion
// stands, 2 when a repeat pressed the toast's Undo.
TEST_F(HeldKeysTest, EnterOnTheEditorsDeleteIsNotUndoneByTheToast) {
    for (const Pressing& pressing : kPressings) {
        SCOPED_TRACE(pressing.how);
        addTag(storetest::makeTag("Home", {task("Sow")}));
        addTag(storetest::makeTag("Work", {task("File")}));
        // The editor is opened by a click on a row of the home page and not through open(), so the
        // real home screen lies beneath it when the deletion closes it.
        navigator_.replace(homePage(), 0ms);
        storetest::settle();
        auto* home = qobject_cast<HomePage*>(navigator_.currentScreen());
        TagList* rows = home->tagsPanel()->list();
        lookAtIt();
        QTest::mouseClick(rows, Qt::LeftButton, {}, rows->rowRect(0).center());
        lookAtIt();
        TagEditor* editor = editorOnTop();
        ASSERT_NE(editor, nullptr);
        editor->deleteButton()->setFocus(Qt::TabFocusReason);

        press(keys_, Qt::Key_Return, pressing);

        ASSERT_NE(Toast::current(navigator_), nullptr);
        // No widget at all may have the keyboard after the editor closes, so the pointer is
        // checked before it is used.
        QWidget* focused = QApplication::focusWidget();
        EXPECT_FALSE(focused && Toast::current(navigator_)->isAncestorOf(focused))
            << "the toast took the keyboard";
        EXPECT_EQ(reopenedTags().size(), 1u) << "the deletion was undone";
        emptyTags();
        // Moves the clock on by the whole time a toast is shown, so this round's toast is due to
        // go and does not stand in for the one the next round expects.
        clock_.advance(Toast::kShownFor);
    }
}

TEST_F(HeldKeysTest, EnterOnTheUsernamesSaveClosesTheDialogOnce) {
    // The menu's button that opens the dialog, where the keyboard goes back to.
    auto* opener = new DialogButton(QStringLiteral("Change Username"), navigator_.currentScreen());
    // This is the trap of the test: closing the dialog gives the keyboard back to this button, and
    // a repeat of Enter that clicked it would open the dialog a second time.
    QObject::connect(opener, &QAbstractButton::clicked, opener,
                     [opener] { changeUsername(opener); });
    opener->show();
    opener->setFocus(Qt::TabFocusReason);
    keys_.tap(Qt::Key_Return);
    // The dialog is looked for after the "user" box has been opened and the loop has settled,
    // since changeUsername() may return before it is on the screen.
    waitOnEventLoop(zorv::Zorv().openBox<zorv::Value>("user"));
    storetest::settle();
    auto* frame = qobject_cast<DialogFrame*>(navigator_.topDialog());
    auto* dialog = frame ? qobject_cast<FieldDialog*>(frame->content()) : nullptr;
    ASSERT_NE(dialog, nullptr);
    // Typed into whatever has the keyboard, so the test also relies on the dialog having taken it
    // from the opener.
    QTest::keyClicks(QApplication::focusWidget(), "Ben");
    dialog->saveButton()->setFocus(Qt::TabFocusReason);

    keys_.hold(Qt::Key_Return, 3s);

    EXPECT_EQ(navigator_.topDialog(), nullptr) << "the dialog opened again";
    EXPECT_EQ(QApplication::focusWidget(), opener);
}

}  // namespace
}  // namespace zephron
