// A held Space, Enter or Escape changes no stored data that one press of it does not: on every
// control of the tag editor and its form, of the date and time pickers, of the username and
// quote dialogs, on the toast's action and on the restore question. Each control is reached from
// the same stored data twice, once to be pressed and once to be held for 3 s (played as X11
// delivers a held key, no repeat marked), and what the boxes hold afterwards is compared.

#include <gtest/gtest.h>
#include <zorv/zorv.h>
#include <zorv/zorv_error.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "editor_fixture.h"
#include "features/managespace/ui/backups_dialog.h"
#include "features/managespace/ui/managespace.h"
#include "features/managespace/ui/restore_confirmation.h"
#include "features/menu/ui/change_username.h"
#include "features/quotes/ui/add_quote.h"
#include "features/tags/ui/add_task_button.h"
#include "features/tags/ui/choice_box.h"
#include "features/tags/ui/date_picker.h"
#include "features/tags/ui/month_grid.h"
#include "features/tags/ui/task_form.h"
#include "features/tags/ui/time_picker.h"
#include "features/tags/ui/value_wheel.h"
#include "held_key.h"
#include "uikit/dialog_button.h"
#include "uikit/dialog_frame.h"
#include "uikit/dialog_text_field.h"
#include "uikit/field_dialog.h"
#include "uikit/text_link.h"
#include "uikit/toast.h"
#include "wiring/restore.h"
#include "wiring/screens.h"
#include "wiring/undo_controls.h"

namespace zephron {
namespace {

using namespace editortest;
using heldkey::KeyboardTime;
using Action = TaskList::Action;

// Each case runs in the same steps: seed() brings the boxes to one fixed state, an opener such as
// form() or badge() leads from there to a control, reach() gives it the keyboard, keys_ plays the
// key, and stored() turns the outcome into text. The openers rely on what seed() leaves behind:
// one tag, one quote, one backup, and a blank screen with no dialog on it.
class HeldKeysEverywhereTest : public EditorTest {
  public:
    // The undo controls are handed navigator_, so the base fixture has to be set up first.
    void SetUp() override {
        EditorTest::SetUp();
        new UndoControls(navigator_);
    }

    // The stored data every control is reached from: a tag with a pending task due tomorrow and
    // a done one, a quote, a username, and a backup of them.
    void seed() {
        // Called for its wait alone, the text is dropped. The case before may have started a
        // restore, and until that has opened the boxes again getTags() below would throw.
        stored();
        // Dialogs are closed from the top down until none is left, then the toast goes, and the
        // deferred deletes run. No widget of the case before is left to show or write back a tag
        // that is about to be deleted.
        while (navigator_.dismissTopDialog()) {
        }
        if (Toast* toast = Toast::current(navigator_)) toast->dismiss();
        runDeferredDeletes();
        // The keys are gathered first and deleted in one call, so the loop does not walk a box
        // that is changing under it.
        std::vector<zorv::Key> tags;
        for (const auto& tag : Boxes::getTags().values()) tags.push_back(*tag->key());
        waitOnEventLoop(Boxes::getTags().deleteAll(std::move(tags)));
        std::vector<zorv::Key> quotes;
        for (const auto& quote : Boxes::getQuotes().values()) quotes.push_back(*quote->key());
        waitOnEventLoop(Boxes::getQuotes().deleteAll(std::move(quotes)));
        // The controls are reached by position: entry 0 of the task list has to be the pending
        // task and entry 1 the done one, or badge() would look for Done and Reopen on the wrong
        // tasks.
        addTag(storetest::makeTag(
            "Home", {std::make_shared<TaskModel>("Sow", "2024-05-14 10:00", "none",
                                                 "2024-05-01 09:00:00.000", false),
                     std::make_shared<TaskModel>("Water", "none", "none", "2024-05-01 09:00:00.000",
                                                 true)}));
        waitOnEventLoop(Boxes::getQuotes().add(std::make_shared<QuotesModel>(
            "Be kind", "assets/alien3.png", "2024-05-01 08:00:00.000")));
        setUsername("Ada");
        // One backup, of this data.
        std::filesystem::remove_all(std::filesystem::path(folder_.path().toStdString()) /
                                    zorv::kSnapshotsFolderName);
        // Written after the tag, the quote and the username, so restoring it brings back the
        // seeded data. As the older ones were removed just above, it is the single backup, which
        // restoreQuestion() finds in row 0.
        waitOnEventLoop(zorv::Zorv().writeSnapshot(std::chrono::system_clock::now()));
        // Cleared once the data stands, so that an Undo in the coming case can reach back to
        // nothing the case did not do itself.
        changeHistory().clear();
        // A plain widget takes the place of whatever screen the case before ended on. The wait for
        // manage space after a restore depends on this: an old screen of that type would satisfy
        // it at once.
        navigator_.replace(std::make_unique<QWidget>(), 0ms);
        runDeferredDeletes();
        lookAtIt();
    }

    // What the boxes and the backups hold, as text to compare, once a restore under way has
    // opened the boxes again.
    static std::string stored() {
        // Polls for at most 20 s until both boxes can be had. Running out of time is recorded as a
        // failure, but the function goes on from there.
        EXPECT_TRUE(QTest::qWaitFor(
            [] {
                try {
                    Boxes::getTags();
                    Boxes::getQuotes();
                    return true;
                } catch (const zorv::ZorvError&) {
                    // The error is how a box that is not open shows itself, so here it means "ask
                    // again" and not a failed test. Exceptions of other types are not caught.
                    return false;
                }
            },
            20000));
        const auto user = waitOnEventLoop(zorv::Zorv().openBox<zorv::Value>("user"));
        storetest::settle();
        std::ostringstream text;
        // Keys, identifiers and creation times are left out on purpose of the comparison: the two
        // runs store objects of their own, and only what the user would see changed should tell
        // them apart.
        for (const auto& tag : Boxes::getTags().values()) {
            text << "tag " << tag->tagName << " pending " << tag->pendingCount << ":";
            // A done task prints 1 and a pending one 0. A missing repeat prints "-" and a missing
            // reminder 0, so the seeded tasks, if they have neither, end in "|-|0]".
            for (const auto& task : tag->tasks) {
                text << " [" << task->title << "|" << task->deadlineText() << "|"
                     << task->descriptionText() << "|" << task->isDone << "|"
                     << task->repeat.value_or("-") << "|" << task->remindBefore.value_or(0) << "]";
            }
            text << "\n";
        }
        for (const auto& quote : Boxes::getQuotes().values())
            text << "quote " << quote->quoteText << "\n";
        // A value that is not a string prints as "-", so a deleted username gives a line of its
        // own to compare instead of an error from asString().
        const zorv::Value name = user.get("name");
        text << "user " << (name.kind() == zorv::ValueKind::String ? name.asString() : "-") << "\n";
        // The backups are compared by number, not by content. One more backup made by a repeated
        // key would show as 2 against 1.
        text << "backups " << waitOnEventLoop(zorv::Zorv().listSnapshots()).size() << "\n";
        return text.str();
    }

    // Some dialogs sit inside a DialogFrame and others are the top dialog themselves, so both are
    // tried. The result is null when no dialog is open or when the top one is of another type.
    template <class Content>
    Content* onTop() const {
        auto* frame = qobject_cast<DialogFrame*>(navigator_.topDialog());
        if (frame) return qobject_cast<Content*>(frame->content());
        return qobject_cast<Content*>(navigator_.topDialog());
    }

    TagEditor* editor() { return open(Boxes::getTags().getAt(0)); }
    // Opens the editor, then its form for a new task, and types a title, so that the form holds
    // something that a press of its add button could store.
    TaskForm* form() {
        TagEditor* opened = editor();
        opened->addTaskButton()->click();
        QTest::keyClicks(opened->taskForm()->taskInput(), "Weed");
        lookAtIt();
        return opened->taskForm();
    }
    // The picker lies over a form that already holds "Weed". A repeat that got through the closed
    // picker to the form or the editor would find something there to change.
    DatePicker* datePicker() {
        form()->dateField()->click();
        lookAtIt();
        return onTop<DatePicker>();
    }
    TimePicker* timePicker() {
        form()->timeField()->click();
        lookAtIt();
        return onTop<TimePicker>();
    }
    // Whether the typed letter is added to "Ada" or replaces it, the field now differs from the
    // stored name, so saving and closing leave different data. The dialog is looked for after
    // settle(), a wait that quoteDialog() does without.
    FieldDialog* usernameDialog() {
        changeUsername(navigator_.currentScreen());
        storetest::settle();
        lookAtIt();
        FieldDialog* dialog = onTop<FieldDialog>();
        QTest::keyClicks(dialog->field()->editor(), "s");
        return dialog;
    }
    // Passing the stored quote opens the dialog for editing it, and the typed "!" makes a save
    // distinguishable from a close.
    FieldDialog* quoteDialog() {
        addQuote(navigator_.currentScreen(), Boxes::getQuotes().getAt(0));
        lookAtIt();
        FieldDialog* dialog = onTop<FieldDialog>();
        QTest::keyClicks(dialog->field()->editor(), "!");
        return dialog;
    }
    RestoreConfirmation* restoreQuestion() {
        showBackups(navigator_.currentScreen());
        BackupsDialog* dialog = onTop<BackupsDialog>();
        bool counted = false;
        // The context object of the connection below. It dies when this function returns and takes
        // the connection with it, so a later count cannot call a lambda that refers to the local
        // flag.
        const QObject listening;
        QObject::connect(dialog, &BackupsDialog::counted, &listening,
                         [&counted] { counted = true; });
        // The rows are read only after the dialog has reported its count. Running the event loop
        // here is what lets that report arrive.
        EXPECT_TRUE(QTest::qWaitFor([&counted] { return counted; }));
        lookAtIt();
        dialog->rows().at(0)->restoreButton()->click();
        lookAtIt();
        return onTop<RestoreConfirmation>();
    }
    // Deletes the seeded tag first, so the toast's action has a stored change to take back: one
    // press of it and a held key must both end with the same tags.
    QWidget* toastAction() {
        TagEditor* opened = editor();
        opened->deleteButton()->click();
        storetest::settle();
        lookAtIt();
        return Toast::current(navigator_)->actionButton();
    }
    // Returns the list, not a badge: the badge is chosen by the list's own state, which the arrow
    // keys move. Home and then one Down for each entry lead to the task, whatever was chosen
    // before.
    QWidget* badge(int entry, Action action) {
        TaskList* list = editor()->taskList();
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < entry; ++i) QTest::keyClick(list, Qt::Key_Down);
        // From the first badge on to the action's.
        const std::vector<Action> offered = list->actions(entry);
        // As many steps left as there are badges reach the first one from any starting place,
        // provided that Left stops there.
        for (std::size_t i = 0; i < offered.size(); ++i) QTest::keyClick(list, Qt::Key_Left);
        // One step right for each action ahead of the wanted one: an action at index 2 takes two
        // steps. An action the entry does not offer runs to the end of the list, and the check
        // below reports it.
        for (auto at = offered.begin(); at != offered.end() && *at != action; ++at) {
            QTest::keyClick(list, Qt::Key_Right);
        }
        EXPECT_EQ(list->currentAction(), action);
        return list;
    }
    // The form editing the pending task, its title changed.
    TaskForm* editForm() {
        TaskList* list = editor()->taskList();
        QTest::mouseClick(list, Qt::LeftButton, {}, list->actionRect(0, Action::Edit).center());
        TaskForm* opened = editor()->taskForm();
        QTest::keyClicks(opened->taskInput(), " more");
        lookAtIt();
        return opened;
    }

    // Reaches the control from the seeded data and gives it the keyboard.
    void reach(const std::function<QWidget*()>& control) {
        // Seeding is part of each reach, so the single press and the held key start from equal
        // data, and neither sees what the other did.
        seed();
        QWidget* widget = control();
        ASSERT_NE(widget, nullptr);
        // A control that already has the keyboard is left alone, since focusing it afresh could
        // undo the choice that badge() has just made in the list.
        if (QApplication::focusWidget() != widget) widget->setFocus(Qt::TabFocusReason);
    }

    KeyboardTime keys_{clock_};
};

// Runs 38 controls with three keys, 114 pairs, and reaches the control twice for each pair. No
// expected data is written down: the outcome of one press is the measure for the held key, so a
// new control needs just a line in the table.
TEST_F(HeldKeysEverywhereTest, AHeldKeyChangesNoStoredDataThatOnePressDoesNot) {
    const struct {
        const char* control;
        // A function and not a widget, because seed() destroys the widgets of the run before and
        // the control has to be opened anew each time.
        std::function<QWidget*(HeldKeysEverywhereTest&)> reach;
        // Space and Enter start a restore, which ends with manage space built anew.
        bool restores = false;
    } controls[] = {
        {"editor: name", [](auto& t) -> QWidget* { return t.editor()->nameInput(); }},
        {"editor: add new task", [](auto& t) -> QWidget* { return t.editor()->addTaskButton(); }},
        {"editor: save", [](auto& t) -> QWidget* { return t.editor()->saveButton(); }},
        {"editor: delete", [](auto& t) -> QWidget* { return t.editor()->deleteButton(); }},
        {"editor: close", [](auto& t) -> QWidget* { return t.editor()->closeButton(); }},
        {"task: done?", [](auto& t) { return t.badge(0, Action::Done); }},
        {"task: delete", [](auto& t) { return t.badge(0, Action::Delete); }},
        {"done task: delete", [](auto& t) { return t.badge(1, Action::Delete); }},
        {"task: edit", [](auto& t) { return t.badge(0, Action::Edit); }},
        {"done task: reopen", [](auto& t) { return t.badge(1, Action::Reopen); }},
        {"form: task", [](auto& t) -> QWidget* { return t.form()->taskInput(); }},
        {"form: description", [](auto& t) -> QWidget* { return t.form()->descriptionInput(); }},
        {"form: pick date", [](auto& t) -> QWidget* { return t.form()->dateField(); }},
        {"form: pick time", [](auto& t) -> QWidget* { return t.form()->timeField(); }},
        {"form: add", [](auto& t) -> QWidget* { return t.form()->addButton(); }},
        {"form: repeat", [](auto& t) -> QWidget* { return t.form()->repeatChoice(); }},
        {"form: remind", [](auto& t) -> QWidget* { return t.form()->remindChoice(); }},
        {"form: cancle", [](auto& t) -> QWidget* { return t.form()->cancelButton(); }},
        {"edit form: tag", [](auto& t) -> QWidget* { return t.editForm()->tagChoice(); }},
        {"edit form: save", [](auto& t) -> QWidget* { return t.editForm()->saveButton(); }},
        {"date picker: month", [](auto& t) -> QWidget* { return t.datePicker()->grid(); }},
        {"date picker: next month",
         [](auto& t) -> QWidget* { return t.datePicker()->nextMonthButton(); }},
        {"date picker: OK", [](auto& t) -> QWidget* { return t.datePicker()->okButton(); }},
        {"date picker: CANCEL", [](auto& t) -> QWidget* { return t.datePicker()->cancelButton(); }},
        {"time picker: hour", [](auto& t) -> QWidget* { return t.timePicker()->hourWheel(); }},
        {"time picker: minute", [](auto& t) -> QWidget* { return t.timePicker()->minuteWheel(); }},
        {"time picker: OK", [](auto& t) -> QWidget* { return t.timePicker()->okButton(); }},
        {"username: field", [](auto& t) { return t.usernameDialog()->field()->editor(); }},
        {"username: save", [](auto& t) -> QWidget* { return t.usernameDialog()->saveButton(); }},
        {"username: delete",
         [](auto& t) -> QWidget* { return t.usernameDialog()->deleteButton(); }},
        {"username: close", [](auto& t) -> QWidget* { return t.usernameDialog()->closeButton(); }},
        {"quote: field", [](auto& t) { return t.quoteDialog()->field()->editor(); }},
        {"quote: save", [](auto& t) -> QWidget* { return t.quoteDialog()->saveButton(); }},
        {"quote: delete", [](auto& t) -> QWidget* { return t.quoteDialog()->deleteButton(); }},
        {"quote: close", [](auto& t) -> QWidget* { return t.quoteDialog()->closeButton(); }},
        {"toast: Undo", [](auto& t) { return t.toastAction(); }},
        {"restore question: restore",
         [](auto& t) -> QWidget* { return t.restoreQuestion()->restoreButton(); }, true},
        {"restore question: cancel",
         [](auto& t) -> QWidget* { return t.restoreQuestion()->cancelButton(); }},
    };
    for (const auto& control : controls) {
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape}) {
            // The key appears by its number in a failure's trace, Space as "key 32".
            SCOPED_TRACE(std::string(control.control) + ", key " + std::to_string(key));
            // Escape does not start a restore, and neither do the controls without the flag.
            // Waiting for manage space there would run into the timeout and fail.
            const auto settled = [&] {
                if (!control.restores || key == Qt::Key_Escape) return;
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return qobject_cast<ManageSpacce*>(navigator_.currentScreen()); }));
            };
            reach([&] { return control.reach(*this); });
            keys_.tap(key);
            settled();
            // stored() itself waits until the boxes are open again, so the text is taken after a
            // restore and not in the middle of one.
            const std::string pressedOnce = stored();
            reach([&] { return control.reach(*this); });
            keys_.hold(key, 3s);
            settled();
            EXPECT_EQ(stored(), pressedOnce);
        }
    }
}

}  // namespace
}  // namespace zephron
