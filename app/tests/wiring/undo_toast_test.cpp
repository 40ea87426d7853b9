// Taking a change back in the window: the toast after a change that destroyed something, with its
// "Undo", and Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y on the screen, in dialogs and in text fields.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "editor_fixture.h"
#include "features/home/ui/home.h"
#include "features/menu/ui/change_username.h"
#include "features/tags/ui/add_task_button.h"
#include "features/tags/ui/task_form.h"
#include "painted_order.h"
#include "plain_text.h"
#include "platform/file.h"
#include "uikit/dialog_button.h"
#include "uikit/dialog_text_field.h"
#include "uikit/fading_text.h"
#include "uikit/field_dialog.h"
#include "uikit/toast.h"
#include "wiring/screens.h"
#include "wiring/undo_controls.h"

namespace zephron {
namespace {

using namespace editortest;
using Action = TaskList::Action;

// Adds the undo controls and one stored tag with two open tasks to EditorTest. In a fresh editor
// entry 0 is "Water the plants" and entry 1 is "Feed the cat", and the tests below count on that
// order.
class UndoToastTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        new UndoControls(navigator_);
        addTag(storetest::makeTag("Home", {task("Water the plants"), task("Feed the cat")}));
    }

    static std::shared_ptr<TaskModel> task(std::string title) {
        return std::make_shared<TaskModel>(std::move(title), "none", "none",
                                           "2024-05-01 09:00:00.000", false);
    }
    // The titles of the tasks of the stored tag, as its file holds them.
    std::vector<std::string> storedTitles() {
        // Looks at the first tag alone, which is the one SetUp stored.
        std::vector<std::string> titles;
        for (const auto& held : reopenedTags().at(0)->tasks) titles.push_back(held->title);
        return titles;
    }
    TagEditor* openEditor() { return open(Boxes::getTags().getAt(0)); }
    // Clicks the middle of a badge as a user would. The entry is the row at the time of the click:
    // once row 0 is deleted the next task moves up, so deleting entry 0 twice empties the list.
    // Settling afterwards lets the write finish and the toast appear.
    void pressBadge(TagEditor* editor, int entry, Action action) {
        TaskList* list = editor->taskList();
        QTest::mouseClick(list, Qt::LeftButton, {}, list->actionRect(entry, action).center());
        storetest::settle();
    }
    Toast* toast() const { return Toast::current(navigator_); }
    static void pressKeys(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers,
                          bool autoRepeat = false) {
        // The event is built by hand because QTest::keyClick has no way to mark a press as an
        // auto-repeat. It goes straight to target, whether or not that widget has the focus.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
        QApplication::sendEvent(target, &press);
        storetest::settle();
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(target, &release);
    }
};

TEST_F(UndoToastTest, ADeletionIsToldAtTheBottomOfTheWindowAndItsUndoTakesItBack) {
    TagEditor* editor = openEditor();
    pressBadge(editor, 0, Action::Delete);

    ASSERT_NE(toast(), nullptr);
    // The message wraps the title in invisible direction marks, which plain() leaves out so that
    // it can be compared with ordinary text.
    EXPECT_EQ(plain(toast()->message()), "Task \"Water the plants\" deleted");
    EXPECT_EQ(toast()->actionButton()->text(), "Undo");
    const QRect place = toast()->geometry();
    // QRect::right() is the last column inside the rectangle, hence the extra 1. In a window 800
    // wide, a toast 200 wide at 300 has right() 499, and 800 - 1 - 499 is 300 again. An odd
    // remainder cannot be halved, so a difference of 1 is allowed.
    EXPECT_LE(std::abs(place.left() - (navigator_.width() - 1 - place.right())), 1) << "centred";
    EXPECT_EQ(place.bottom() + 1, navigator_.height() - Toast::kBottomMargin);
    EXPECT_TRUE(toast()->isVisible() && toast()->isAncestorOf(toast()->actionButton()));
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(toast());
    EXPECT_EQ(told->role(), QAccessible::AlertMessage);
    EXPECT_EQ(plain(told->text(QAccessible::Name)), "Task \"Water the plants\" deleted");

    lookAtIt();
    QTest::mouseClick(toast()->actionButton(), Qt::LeftButton);
    storetest::settle();
    EXPECT_EQ(editor->taskList()->entryCount(), 2) << "the editor follows the box";
    ASSERT_NE(toast(), nullptr);
    // The undo is told by a toast of its own, whose button offers the opposite step.
    EXPECT_EQ(plain(toast()->message()), "Undone: Task \"Water the plants\" deleted");
    EXPECT_EQ(toast()->actionButton()->text(), "Redo");
    EXPECT_EQ(storedTitles(), (std::vector<std::string>{"Water the plants", "Feed the cat"}));
}

TEST_F(UndoToastTest, TheToastGoesAfterEightSecondsUnlessThePointerOrTheKeyboardIsOnIt) {
    TagEditor* editor = openEditor();
    pressBadge(editor, 0, Action::Done);
    ASSERT_NE(toast(), nullptr);
    // Stops one millisecond short of the limit and then steps onto it, which pins the moment the
    // toast goes. The test's clock is moved by hand, so nothing really waits.
    clock_.advance(Toast::kShownFor - 1ms);
    EXPECT_NE(toast(), nullptr);
    clock_.advance(1ms);
    EXPECT_EQ(toast(), nullptr);

    pressBadge(editor, 1, Action::Done);
    ASSERT_NE(toast(), nullptr);
    toast()->actionButton()->setFocus(Qt::TabFocusReason);
    clock_.advance(Toast::kShownFor);
    ASSERT_NE(toast(), nullptr) << "not while the keyboard is on it";
    editor->nameInput()->setFocus(Qt::TabFocusReason);
    // A full period passes after the focus has left, which is enough whether the countdown goes on
    // from where it stood or begins again.
    clock_.advance(Toast::kShownFor);
    EXPECT_EQ(toast(), nullptr);
}

TEST_F(UndoToastTest, AWriteTheDiskRefusesIsToldWithWhyAndRetryMakesItOnceThereIsRoom) {
    TagEditor* editor = openEditor();
    // The fault answers every file operation with "no space". It is set after the editor is open,
    // so that the deletion is what runs into it.
    zorv::platform::setFileFaultForTesting([](const zorv::platform::FileOperation&) {
        return std::optional(std::make_error_code(std::errc::no_space_on_device));
    });
    pressBadge(editor, 0, Action::Delete);
    // Cleared before the first assertion. A failed ASSERT leaves the test at once and would
    // otherwise leave the fault in place for the tests that follow.
    zorv::platform::setFileFaultForTesting({});

    ASSERT_NE(toast(), nullptr) << "the failed write was not told";
    EXPECT_EQ(plain(toast()->message()).toStdString(),
              "Not saved: Task \"Water the plants\" deleted (No space left on device)");
    EXPECT_EQ(toast()->actionButton()->text().toStdString(), UndoControls::kRetry.toStdString());

    // Once there is room again, "Retry" writes the deletion.
    QTest::mouseClick(toast()->actionButton(), Qt::LeftButton);
    storetest::settle();
    EXPECT_EQ(storedTitles(), std::vector<std::string>{"Feed the cat"});
}

TEST_F(UndoToastTest, ATaskMarkedDoneThatCouldNotBeSavedIsShownAsStoredUntilRetry) {
    TagEditor* editor = openEditor();
    // Kept across the failed write and the retry, so the checks below can see the record in memory
    // change back and forth, next to the row in the editor and the file.
    const std::shared_ptr<TagModel> held = Boxes::getTags().getAt(0);
    zorv::platform::setFileFaultForTesting([](const zorv::platform::FileOperation&) {
        return std::optional(std::make_error_code(std::errc::no_space_on_device));
    });
    pressBadge(editor, 0, Action::Done);
    zorv::platform::setFileFaultForTesting({});

    ASSERT_NE(toast(), nullptr);
    EXPECT_EQ(plain(toast()->message()).toStdString(),
              "Not saved: Task \"Water the plants\" marked done (No space left on device)");
    EXPECT_FALSE(held->tasks[0]->isDone) << "the record holds what its file holds";
    // Both tasks are still open, so the count must be back at 2 along with the flag.
    EXPECT_EQ(held->pendingCount, 2);
    EXPECT_NE(editor->taskList()->look(0).badgeText, "completed") << "the row shows it too";
    EXPECT_TRUE(editor->taskList()->look(0).doneOffered);

    // The fault is gone by now, so the same change goes through and reaches the record, the row
    // and the file.
    QTest::mouseClick(toast()->actionButton(), Qt::LeftButton);
    storetest::settle();
    EXPECT_TRUE(held->tasks[0]->isDone);
    EXPECT_EQ(editor->taskList()->look(0).badgeText, "completed");
    EXPECT_TRUE(reopenedTags().at(0)->tasks[0]->isDone) << "saved once there is room";
}

TEST_F(UndoToastTest, ANewTagInABoxWithNoKeyLeftIsRefusedWithAMessage) {
    // The highest key a box can hand out is taken.
    waitOnEventLoop(
        Boxes::getTags().put(zorv::Key(std::int64_t{0xFFFFFFFF}), storetest::makeTag("Last", {})));
    // Opened without a tag, the editor makes a new one, and saving it leaves the choice of key to
    // the box. The key after 0xFFFFFFFF would be 4294967296, which is out of range.
    TagEditor* editor = open();
    QTest::keyClicks(editor->nameInput(), "Errands");
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    storetest::settle();

    ASSERT_NE(toast(), nullptr) << "the refused tag was not told";
    EXPECT_TRUE(plain(toast()->message()).startsWith("Not saved: Tag \"Errands\" created ("))
        << plain(toast()->message()).toStdString();
    EXPECT_TRUE(toast()->message().contains("no integer key left"))
        << toast()->message().toStdString();
    std::vector<std::string> names;
    // The file must hold the fixture's tag and "Last" and no trace of the refused one.
    for (const auto& tag : reopenedTags()) names.push_back(tag->tagName);
    EXPECT_EQ(names, (std::vector<std::string>{"Home", "Last"}));
}

TEST_F(UndoToastTest, AnOverrideInATagsNameReversesNothingOfTheToastsWords) {
    // U+202E is the right-to-left override. Left open, it would also turn round the words that
    // come after the name.
    const QString name = QStringLiteral("Work") + QChar(0x202E);
    addTag(storetest::makeTag(name.toStdString(), {}));
    TagEditor* editor = open(Boxes::getTags().getAt(1));
    ASSERT_NE(editor, nullptr);
    editor->deleteButton()->click();
    storetest::settle();

    ASSERT_NE(toast(), nullptr);
    // The raw message is compared here, without plain(), because the marks are what is being
    // tested. U+2068 opens an isolate and U+2069 closes it, which also ends the override inside,
    // so the word "deleted" keeps its direction.
    const QString message = toast()->message();
    EXPECT_EQ(message,
              QStringLiteral("Tag \"") + QChar(0x2068) + name + QChar(0x2069) + "\" deleted")
        << message.toStdString();
    EXPECT_TRUE(paintedInOrder(message, "deleted"));
}

TEST_F(UndoToastTest, AMessageThatFitsIsShownWholeAndOnlyOneTooWideIsCut) {
    for (const char* title : {"Ben", "Buy seeds", "Buy seeds for the garden"}) {
        SCOPED_TRACE(title);
        // The fixture's tag is at index 0, so the new one is at index 1. It is deleted at the end
        // of the pass, which frees that index for the next title.
        addTag(storetest::makeTag("Garden", {task(title)}));
        TagEditor* editor = open(Boxes::getTags().getAt(1));
        pressBadge(editor, 0, Action::Done);
        ASSERT_NE(toast(), nullptr);
        EXPECT_EQ(toast()->shownText().toStdString(), toast()->message().toStdString());
        waitOnEventLoop(Boxes::getTags().deleteKey(*Boxes::getTags().getAt(1)->key()));
        navigator_.dismissTopDialog();
        lookAtIt();
    }
    // The window is made narrow so that the longest title, which fitted whole in the loop above,
    // no longer does.
    navigator_.resize(420, 600);
    addTag(storetest::makeTag("Garden", {task("Buy seeds for the garden")}));
    pressBadge(open(Boxes::getTags().getAt(1)), 0, Action::Done);
    ASSERT_NE(toast(), nullptr);
    const QString shown = toast()->shownText();
    // U+2026 is the ellipsis. With "Task" still at the start and "done" still at the end, the cut
    // must lie in between, so the words that say what happened survive.
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith("Task")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("done")) << shown.toStdString();
}

TEST_F(UndoToastTest, ANewChangeReplacesTheToast) {
    TagEditor* editor = openEditor();
    pressBadge(editor, 0, Action::Delete);
    // A QPointer turns null when its object is destroyed, which shows that the old toast is really
    // gone and not just hidden.
    const QPointer<Toast> first = toast();
    lookAtIt();
    pressBadge(editor, 0, Action::Delete);
    // An object given to deleteLater() lives until its deferred delete is handled, so that is
    // forced before the pointer is checked.
    runDeferredDeletes();
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(toast(), nullptr);
    EXPECT_EQ(plain(toast()->message()), "Task \"Feed the cat\" deleted");

    // A change that destroys nothing takes the toast away: its "Undo" would take back that one.
    editor->addTaskButton()->click();
    QTest::keyClicks(editor->taskForm()->taskInput(), "Buy milk");
    editor->taskForm()->addButton()->click();
    storetest::settle();
    EXPECT_EQ(toast(), nullptr);
}

TEST_F(UndoToastTest, CtrlZAndCtrlShiftZOrCtrlYGoThroughTheHistoryOnScreensAndInDialogs) {
    TagEditor* editor = openEditor();
    pressBadge(editor, 0, Action::Delete);
    lookAtIt();
    pressBadge(editor, 0, Action::Delete);
    ASSERT_EQ(editor->taskList()->entryCount(), 0);

    // The focus is on a button because a text field would take these keys for its own text. From 0
    // entries, the first Ctrl+Z gives 1, the repeated one changes nothing, the next gives 2, and
    // Ctrl+Shift+Z goes back to 1.
    editor->saveButton()->setFocus(Qt::TabFocusReason);
    pressKeys(editor->saveButton(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->taskList()->entryCount(), 1) << "in a dialog";
    pressKeys(editor->saveButton(), Qt::Key_Z, Qt::ControlModifier, true);
    EXPECT_EQ(editor->taskList()->entryCount(), 1) << "a held key acts once";
    pressKeys(editor->saveButton(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->taskList()->entryCount(), 2);
    pressKeys(editor->saveButton(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor->taskList()->entryCount(), 1);

    // The call itself does the work and tells whether there was a dialog to dismiss, so the body
    // stays empty.
    while (navigator_.dismissTopDialog()) {
    }
    runDeferredDeletes();
    QWidget* screen = navigator_.currentScreen();
    screen->setFocusPolicy(Qt::StrongFocus);
    screen->setFocus();
    pressKeys(screen, Qt::Key_Y, Qt::ControlModifier);
    // Ctrl+Y repeats the second deletion. The tag is still stored, now without tasks.
    EXPECT_EQ(storedTitles(), std::vector<std::string>{}) << "on a screen";
}

TEST_F(UndoToastTest, InATextFieldTheKeysEditItsText) {
    TagEditor* editor = openEditor();
    pressBadge(editor, 0, Action::Delete);
    QLineEdit* name = editor->nameInput();
    name->setFocus(Qt::TabFocusReason);
    // Focus that arrives by Tab selects the whole text of a line edit. Moving the cursor to the
    // end drops the selection, so that "!" is appended and does not replace the name.
    name->end(false);
    QTest::keyClicks(name, "!");
    ASSERT_EQ(name->text(), "Home!");

    pressKeys(name, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(name->text(), "Home");
    // If Ctrl+Z had reached the history as well, the deleted task would be back and the count
    // would be 2.
    EXPECT_EQ(editor->taskList()->entryCount(), 1) << "the history is left alone";
    pressKeys(name, Qt::Key_Y, Qt::ControlModifier);
    pressKeys(name, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor->taskList()->entryCount(), 1);
}

TEST_F(UndoToastTest, TabReachesTheToastFromADialogAndBack) {
    TagEditor* editor = openEditor();
    pressBadge(editor, 0, Action::Delete);
    ASSERT_NE(toast(), nullptr);
    editor->closeButton()->setFocus(Qt::TabFocusReason);

    // The toast lies outside the dialog, so Tab has to lead out of it to the action button and
    // then in again, instead of going round inside the dialog.
    QTest::keyClick(editor->closeButton(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), toast()->actionButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(editor->isAncestorOf(QApplication::focusWidget())) << "back into the dialog";

    toast()->actionButton()->setFocus(Qt::TabFocusReason);
    // Return works the button like a click. The undo brings a new toast, so the focused button
    // goes away and the focus needs a new place.
    QTest::keyClick(toast()->actionButton(), Qt::Key_Return);
    storetest::settle();
    EXPECT_EQ(editor->taskList()->entryCount(), 2);
    EXPECT_TRUE(editor->isAncestorOf(QApplication::focusWidget()))
        << "the keyboard goes back to the dialog with the toast it was in";
    EXPECT_EQ(storedTitles(), (std::vector<std::string>{"Water the plants", "Feed the cat"}));
}

TEST_F(UndoToastTest, AnOpenEditorFollowsItsTagThroughUndoAndRedo) {
    TagEditor* editor = open();
    QTest::keyClicks(editor->nameInput(), "Work");
    const auto addTask = [editor](const QString& title) {
        editor->addTaskButton()->click();
        QTest::keyClicks(editor->taskForm()->taskInput(), title);
        editor->taskForm()->addButton()->click();
        storetest::settle();
    };
    // Adding the first task stores the new tag under the name typed so far, as one step. Adding
    // the second stores the longer name and the task together, again as one step.
    addTask("Plan");
    // The cursor is put at the end without a selection, so " hard" extends the name.
    editor->nameInput()->end(false);
    QTest::keyClicks(editor->nameInput(), " hard");
    addTask("Do");
    ASSERT_EQ(editor->taskList()->entryCount(), 2);
    QWidget* keys = editor->saveButton();
    keys->setFocus(Qt::TabFocusReason);

    // The first undo takes back the task "Do" along with the name "Work hard". The second takes
    // back the tag itself, and the editor that is still open must then look like one for a new
    // tag.
    pressKeys(keys, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->taskList()->entryCount(), 1);
    EXPECT_EQ(editor->nameInput()->text(), "Work") << "the name as stored before";
    pressKeys(keys, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Boxes::getTags().length() == 1) << "only the tag of the fixture";
    EXPECT_FALSE(editor->taskList()->isVisibleTo(editor)) << "the tag is gone: a new one";
    EXPECT_FALSE(editor->deleteButton()->isVisibleTo(editor));

    pressKeys(keys, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor->taskList()->entryCount(), 1);
    EXPECT_TRUE(editor->deleteButton()->isVisibleTo(editor));
    // The editor has to be tied to the tag that redo brought back. If it still held on to the
    // removed one, this deletion would miss and two tags would remain.
    editor->deleteButton()->click();
    storetest::settle();
    EXPECT_EQ(reopenedTags().size(), 1u) << "the tag brought back was the one deleted";
}

TEST_F(UndoToastTest, TheHomePageFollowsAnUndoneUsername) {
    navigator_.replace(homePage(), 0ms);
    storetest::settle();
    auto* home = qobject_cast<HomePage*>(navigator_.currentScreen());
    ASSERT_NE(home, nullptr);
    waitOnEventLoop(zorv::Zorv().openBox<zorv::Value>("user"));
    storetest::settle();
    // No name has been stored yet, so the greeting shows its placeholder. The undo at the end has
    // to lead back to it.
    ASSERT_TRUE(home->greeting()->text().contains("USERNAME"));
    const auto dialog = usernameDialog(std::nullopt);
    dialog->field()->setText(QStringLiteral("Gwen"));
    dialog->saveButton()->click();
    // The page learns of the new name through the event loop, so its greeting is polled and not
    // read at once.
    ASSERT_TRUE(QTest::qWaitFor([home] { return home->greeting()->text().contains("Gwen"); }));

    // Calls the history directly, without a key or a toast, so what is tested is the page
    // following the stored value.
    changeHistory().undo();
    EXPECT_TRUE(QTest::qWaitFor([home] { return home->greeting()->text().contains("USERNAME"); }))
        << home->greeting()->text().toStdString();
}

}  // namespace
}  // namespace zephron
