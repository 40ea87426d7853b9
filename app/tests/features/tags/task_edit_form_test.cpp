// The tag editor's task form in use beyond "add": "edit" on an entry fills it with the task and
// "save" changes the task, or moves it to the tag chosen; "reopen" on a done task; the repeat and
// reminder choices stored as the task's rule and minutes; and a repeating task's entry.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "features/tags/data/models/task_model.h"
#include "features/tags/ui/add_task_button.h"
#include "features/tags/ui/choice_box.h"
#include "features/tags/ui/date_picker.h"
#include "features/tags/ui/missing_field.h"
#include "features/tags/ui/month_grid.h"
#include "features/tags/ui/task_form.h"
#include "features/tags/ui/time_picker.h"
#include "features/tags/ui/value_wheel.h"
#include "records/change_history.h"
#include "uikit/text_link.h"

namespace zephron {
namespace {

using namespace editortest;
using storetest::makeTag;
using Action = TaskList::Action;

// Only sends the click. Where a case then looks at the store or the list, it uses press() or
// pressTaskAction(), which settle the changes first.
void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

// The fields of the task a case opens the form on; each case names only what it changes.
struct FormTask {
    std::string title = "Pay rent";
    std::string deadline = "2024-05-31 09:00";
    std::string description = "to the landlord";
    std::optional<std::string> repeat;
    std::optional<int> remindBefore;
    bool isDone = false;
    // Fixed, so that a case can tell by it that a saved or moved task is still the same one.
    std::string uid = "task-1";
};

std::shared_ptr<TaskModel> makeTask(const FormTask& task) {
    return std::make_shared<TaskModel>(TaskModel::Fields{.title = task.title,
                                                         .deadline = task.deadline,
                                                         .description = task.description,
                                                         .createdAt = "2024-05-01 09:00:00.000",
                                                         .isDone = task.isDone,
                                                         .uid = task.uid,
                                                         .repeat = task.repeat,
                                                         .remindBefore = task.remindBefore});
}

class TaskEditFormTest : public EditorTest {
  public:  // for the cases' steps
    TaskForm* form() const { return editor_->taskForm(); }
    // Reads the tag from the store's box, not from the editor, so expectations see what was saved.
    // The position follows the order in which the case added its tags.
    std::shared_ptr<TagModel> storedTag(std::size_t at = 0) const {
        return Boxes::getTags().getAt(at);
    }

    // The tag goes into the store before the editor opens on it. A failed ASSERT here, as in the
    // other helpers, ends the helper alone: the case that called it goes on.
    void openOn(std::shared_ptr<TagModel> tag) {
        StoreTest::addTag(tag);
        editor_ = open(std::move(tag));
        ASSERT_NE(editor_, nullptr);
    }
    // The actions are areas within the list rather than widgets of their own, so the click goes to
    // the centre of the rectangle the list reports. An empty rectangle fails with the action's
    // text.
    void pressTaskAction(int entry, Action action) {
        TaskList* list = editor_->taskList();
        const QRect badge = list->actionRect(entry, action);
        ASSERT_FALSE(badge.isEmpty()) << TaskList::actionText(action).toStdString();
        QTest::mouseClick(list, Qt::LeftButton, {}, badge.center());
        storetest::settle();
        lookAtIt();
    }
    void press(QAbstractButton* button) {
        click(button);
        storetest::settle();
        lookAtIt();
    }
    // An empty title just clears the field, which is how the "empty title" case gets its input.
    void retypeTitle(const QString& title) {
        form()->taskInput()->selectAll();
        QTest::keyClick(form()->taskInput(), Qt::Key_Delete);
        QTest::keyClicks(form()->taskInput(), title);
    }
    // Chooses the entry at `index` of `choice` with the keyboard, as a user does.
    static void choose(QComboBox* choice, int index) {
        // Home goes to the first entry, so the steps down count from the top whatever was chosen
        // before: index 2 is Home, Down, Down. The check at the end catches a box with fewer
        // entries than that.
        choice->setFocus();
        QTest::keyClick(choice, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(choice, Qt::Key_Down);
        ASSERT_EQ(choice->currentIndex(), index);
    }
    // The click on the field has to bring up the picker as the top dialog. The date selected in
    // its grid is then confirmed with the picker's own OK button.
    void pickDate(QDate date) {
        click(form()->dateField());
        auto* picker = qobject_cast<DatePicker*>(navigator_.topDialog());
        ASSERT_NE(picker, nullptr);
        picker->grid()->select(date);
        click(picker->okButton());
    }
    void pickTime(int hour, int minute) {
        click(form()->timeField());
        auto* picker = qobject_cast<TimePicker*>(navigator_.topDialog());
        ASSERT_NE(picker, nullptr);
        picker->hourWheel()->setValue(hour);
        picker->minuteWheel()->setValue(minute);
        click(picker->okButton());
    }
    // Empty when no dialog is up and also when the top one is of another kind, so a case can
    // compare it directly with the notice it expects.
    std::optional<QString> notice() const {
        auto* shown = qobject_cast<MissingFieldNotice*>(navigator_.topDialog());
        return shown ? std::optional(shown->text()) : std::nullopt;
    }
    void undo() {
        changeHistory().undo();
        storetest::settle();
    }

    // Turns null by itself if the editor is deleted. Each openOn() points it at the new editor,
    // and form() needs it set.
    QPointer<TagEditor> editor_;
};

TEST_F(TaskEditFormTest, EditFillsTheFormAndSaveChangesTheTaskAsOneUndoableChange) {
    // BYSETPOS=-1 takes the last of the listed days that the month has: 31 in May, 30 in June, 29
    // in February 2024. That is how the rule stands for "the 31st, or the month's last day".
    openOn(makeTag("Home", {makeTask({.repeat = "FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1",
                                      .remindBefore = 60})}));
    EXPECT_EQ(editor_->taskList()->actions(0),
              (std::vector{Action::Done, Action::Edit, Action::Delete}));
    pressTaskAction(0, Action::Edit);

    ASSERT_TRUE(form()->isVisible());
    EXPECT_TRUE(form()->isEditing());
    EXPECT_TRUE(form()->saveButton()->isVisible());
    EXPECT_FALSE(form()->addButton()->isVisible());
    EXPECT_EQ(form()->taskInput()->toPlainText(), "Pay rent");
    EXPECT_EQ(form()->descriptionInput()->toPlainText(), "to the landlord");
    EXPECT_EQ(form()->dateField()->text(), "2024-05-31");
    EXPECT_EQ(form()->timeField()->text(), "09:00");
    EXPECT_EQ(form()->repeatChoice()->currentText(), "every month");
    EXPECT_EQ(form()->remindChoice()->currentText(), "1 hour before");
    EXPECT_EQ(form()->tagChoice()->currentText(), "Home");
    EXPECT_TRUE(form()->taskInput()->hasFocus());
    EXPECT_EQ(editor_->taskList()->markedTask(), "task-1") << "the entry edited stands out";

    // Only the title is changed, so the checks after the save also show that deadline, rule and
    // reminder come through the form unaltered.
    retypeTitle("Pay the rent");
    press(form()->saveButton());
    EXPECT_FALSE(form()->isVisible());
    ASSERT_EQ(storedTag()->tasks.size(), 1u);
    // Refers to the task held by the store's tag, so it is read only before undo() puts the
    // earlier state back.
    const TaskModel& edited = *storedTag()->tasks[0];
    EXPECT_EQ(edited.title, "Pay the rent");
    EXPECT_EQ(edited.uid, "task-1");
    EXPECT_EQ(edited.deadline, "2024-05-31 09:00");
    // Unchanged, the rule keeps the day its series returns to.
    EXPECT_EQ(edited.repeat, "FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1");
    EXPECT_EQ(edited.remindBefore, 60);

    // A single undo has to bring the old title back, in the store and in the list's entry alike. A
    // save recorded as several changes could leave part of the edit standing.
    undo();
    EXPECT_EQ(storedTag()->tasks[0]->title, "Pay rent");
    EXPECT_EQ(editor_->taskList()->look(0).title, "Pay rent");
}

// The occurrence of a series on the 31st that fell on 30 June: a new time keeps the rule that
// brings the series back to the 31st in July.
TEST_F(TaskEditFormTest, AnOccurrenceWhoseTimeChangesKeepsTheDayItsSeriesReturnsTo) {
    openOn(
        makeTag("Home", {makeTask({.deadline = "2024-06-30 09:00",
                                   .repeat = "FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1"})}));
    pressTaskAction(0, Action::Edit);
    // Only the time is picked, so the saved deadline joins the old date to the new hour. In June
    // the rule's last listed day is the 30th, in July the 31st.
    pickTime(10, 0);
    press(form()->saveButton());
    EXPECT_EQ(storedTag()->tasks[0]->deadline, "2024-06-30 10:00");
    EXPECT_EQ(storedTag()->tasks[0]->repeat, "FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1");
}

TEST_F(TaskEditFormTest, CancleLeavesTheTaskAsItWasAndTheFormEmptyForANewTask) {
    openOn(makeTag("Home", {makeTask({})}));
    pressTaskAction(0, Action::Edit);
    retypeTitle("Something else");
    press(form()->cancelButton());
    EXPECT_EQ(storedTag()->tasks[0]->title, "Pay rent");
    // The history is empty, not merely unchanged: setting up through openOn() records nothing, so
    // an entry here could come only from the cancelled edit.
    EXPECT_FALSE(changeHistory().latest().has_value());

    // Adding and editing share one form, so anything left from the cancelled edit would show up in
    // these fields.
    click(editor_->addTaskButton());
    EXPECT_FALSE(form()->isEditing());
    EXPECT_EQ(form()->taskInput()->toPlainText(), "");
    EXPECT_EQ(form()->dateField()->text(), "pick date");
    EXPECT_EQ(form()->repeatChoice()->currentText(), "none");
}

// Each case edits one task and presses "save": the notice, and whether the task changed.
TEST_F(TaskEditFormTest, SaveIsRefusedAsAddIsButAPassedDeadlineMayStay) {
    // The edit runs on the open form just before "save" is pressed. An empty notice means that the
    // save is accepted.
    struct Case {
        const char* name;
        FormTask task;
        std::function<void(TaskEditFormTest&)> edit;
        std::optional<QString> notice;
    };
    // The last two cases belong together: 13 May 14:00 is refused because it was newly picked,
    // while 10 May, passed as well, is let through because the edit touches only the title.
    const std::vector<Case> cases{
        {"empty title", {}, [](TaskEditFormTest& t) { t.retypeTitle({}); }, kEnterTask},
        {"a repeat without a deadline",
         {.deadline = "none"},
         [](TaskEditFormTest& t) { choose(t.form()->repeatChoice(), 1); },
         kRepeatNeedsDeadline},
        {"a new deadline already passed",
         {},
         [](TaskEditFormTest& t) {
             // The refusal rests on the fixture's clock taking 14:00 on 13 May 2024 as already
             // passed; a change to that clock has to keep this so.
             t.pickDate(QDate(2024, 5, 13));
             t.pickTime(14, 0);
         },
         kInappropriateTime},
        {"a passed deadline kept",
         {.deadline = "2024-05-10 09:00"},
         [](TaskEditFormTest& t) { t.retypeTitle("Late rent"); },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOn(makeTag("Home", {makeTask(c.task)}));
        pressTaskAction(0, Action::Edit);
        c.edit(*this);
        // Taken after the edit and before the save, so that the save alone can make the
        // difference. It is compared rather than expected empty, since the loop does not reset the
        // history between cases.
        const std::optional<ChangeId> before = changeHistory().latest();
        press(form()->saveButton());
        EXPECT_EQ(notice(), c.notice);
        EXPECT_EQ(changeHistory().latest() != before, !c.notice.has_value());
        EXPECT_EQ(form()->isVisible(), c.notice.has_value()) << "the form stays to be fixed";
        // A refused save leaves its notice on top. Dialogs are dismissed until none is left, and
        // put-off deletions are run, so that the next case's notice() cannot find this one's.
        while (navigator_.dismissTopDialog()) {
        }
        runDeferredDeletes();
    }
}

TEST_F(TaskEditFormTest, ANewTaskThatRepeatsWithoutADeadlineIsToldSoAndKeptInTheForm) {
    openOn(makeTag("Home"));
    click(editor_->addTaskButton());
    QTest::keyClicks(form()->taskInput(), "Water the plants");
    choose(form()->repeatChoice(), 1);
    // The title is filled in, so the missing deadline is the only thing that can refuse the task.
    // The refusal must neither store it nor empty the form.
    press(form()->addButton());
    EXPECT_EQ(notice(), kRepeatNeedsDeadline);
    EXPECT_TRUE(storedTag()->tasks.empty());
    EXPECT_EQ(form()->taskInput()->toPlainText(), "Water the plants");
    EXPECT_EQ(form()->repeatChoice()->currentText(), "every day");
}

TEST_F(TaskEditFormTest, TheTagChoiceMovesTheTaskWithItsPendingCount) {
    // Added first, so "Work" is at position 0 and "Home" at 1, in the store and in the form's tag
    // choice. The choice of entry 0 below is therefore a move to "Work".
    StoreTest::addTag(makeTag("Work"));
    openOn(makeTag("Home", {makeTask({})}));
    pressTaskAction(0, Action::Edit);
    ASSERT_EQ(form()->tagChoice()->count(), 2);
    choose(form()->tagChoice(), 0);
    press(form()->saveButton());

    const auto work = storedTag(0);
    const auto home = storedTag(1);
    ASSERT_EQ(work->tasks.size(), 1u);
    EXPECT_EQ(work->tasks[0]->uid, "task-1");
    EXPECT_EQ(work->pendingCount, 1);
    EXPECT_TRUE(home->tasks.empty());
    EXPECT_EQ(home->pendingCount, 0);
    // The editor stays on "Home", so the moved task has to leave its list.
    EXPECT_EQ(editor_->taskList()->entryCount(), 0);

    // The move touches two tags but is one change: one undo takes the task out of "Work" and puts
    // it back into "Home" with its count. Both tags are read from the store again for this.
    undo();
    EXPECT_TRUE(storedTag(0)->tasks.empty());
    EXPECT_EQ(storedTag(1)->tasks.size(), 1u);
    EXPECT_EQ(storedTag(1)->pendingCount, 1);
}

TEST_F(TaskEditFormTest, ADoneTaskOffersReopenWhichMakesItPendingAgain) {
    openOn(makeTag("Home", {makeTask({.deadline = "none", .isDone = true})}));
    EXPECT_EQ(editor_->taskList()->actions(0),
              (std::vector{Action::Reopen, Action::Edit, Action::Delete}));
    // The pending count follows the task both ways: 1 once it is reopened, 0 again after the undo.
    pressTaskAction(0, Action::Reopen);
    EXPECT_FALSE(storedTag()->tasks[0]->isDone);
    EXPECT_EQ(storedTag()->pendingCount, 1);
    EXPECT_EQ(editor_->taskList()->actions(0),
              (std::vector{Action::Done, Action::Edit, Action::Delete}));
    EXPECT_EQ(editor_->taskList()->look(0).badgeText, "deadline :none");

    undo();
    EXPECT_TRUE(storedTag()->tasks[0]->isDone);
    EXPECT_EQ(storedTag()->pendingCount, 0);
}

// A new task with a deadline on 31 May 2024, a Friday, and each repeat the form offers.
TEST_F(TaskEditFormTest, TheRepeatAndReminderChosenAreStoredAsTheTasksRuleAndMinutes) {
    // The repeat and remind numbers are positions in the form's boxes, while "every" is the number
    // typed as the interval. An empty rule, minutes or entry line means that none is expected.
    struct Case {
        int repeat;
        int every;
        int remind;
        std::optional<std::string> rule;
        std::optional<int> minutes;
        std::optional<QString> entryLine;
    };
    // An interval of 1 is left out of the rule: entry 3 with 2 gives "FREQ=WEEKLY;INTERVAL=2", but
    // entry 1 with 1 gives plain "FREQ=DAILY". The monthly rule lists days 28 to 31 because the
    // deadline falls on the 31st. Reminder entry 4 is a day, 24 * 60 = 1440 minutes.
    const std::vector<Case> cases{
        {0, 1, 0, std::nullopt, std::nullopt, std::nullopt},
        {1, 1, 1, "FREQ=DAILY", 5, "↻ every day"},
        {2, 1, 2, "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR", 15, "↻ every weekday"},
        {3, 2, 3, "FREQ=WEEKLY;INTERVAL=2", 60, "↻ every 2 weeks"},
        {4, 1, 4, "FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1", 1440, "↻ every month"},
        {5, 3, 0, "FREQ=YEARLY;INTERVAL=3", std::nullopt, "↻ every 3 years"},
    };
    // One editor serves all the cases and the tasks pile up in it, so case i finds its task last
    // in the tag and its entry at position i.
    openOn(makeTag("Home"));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        click(editor_->addTaskButton());
        QTest::keyClicks(form()->taskInput(), "Water the plants");
        pickDate(QDate(2024, 5, 31));
        pickTime(18, 0);
        choose(form()->repeatChoice(), c.repeat);
        if (c.repeat > 0) {
            // The interval field shows only while a repeat is chosen, so the repeat has to be
            // chosen first.
            ASSERT_TRUE(form()->repeatEveryChoice()->isVisible());
            form()->repeatEveryChoice()->setFocus();
            // Selected so that the typed number replaces the one shown; otherwise typing 2 beside
            // a 1 could make 12 or 21.
            form()->repeatEveryChoice()->selectAll();
            QTest::keyClicks(form()->repeatEveryChoice(), QString::number(c.every));
        } else {
            EXPECT_FALSE(form()->repeatEveryChoice()->isVisible());
        }
        choose(form()->remindChoice(), c.remind);
        press(form()->addButton());
        // Stops the case here, since after a refused add back() would be the task of the case
        // before.
        ASSERT_FALSE(notice().has_value());
        const auto stored = storedTag()->tasks.back();
        EXPECT_EQ(stored->repeat, c.rule);
        EXPECT_EQ(stored->remindBefore, c.minutes);
        EXPECT_EQ(editor_->taskList()->look(int(i)).repeat, c.entryLine);
    }
}

}  // namespace
}  // namespace zephron
