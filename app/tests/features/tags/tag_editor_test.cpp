/*
 * Drives the tag editor as a user would and checks what it shows against what it stores, from an
 * empty new tag to a long random run of edits. The fixture keeps the open editor, and its helpers
 * click the form's fields, work the pickers that come on top and read the notice that a refusal
 * leaves there, so an editor must be opened before they are called. Results are read at three
 * depths: the editor's own state and widgets, storedTags() for the tags in memory, and
 * reopenedTags() for what survives reopening. Time comes from clock_, which starts at 14:30 on
 * 2024-05-13 and which the tests advance by hand, so every deadline is judged against a known
 * moment.
 */
#include "features/tags/ui/tag_editor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <limits>
#include <memory>
#include <random>
#include <set>

#include "constants.h"
#include "editor_fixture.h"
#include "features/tags/ui/add_task_button.h"
#include "features/tags/ui/date_picker.h"
#include "features/tags/ui/missing_field.h"
#include "features/tags/ui/month_grid.h"
#include "features/tags/ui/task_form.h"
#include "features/tags/ui/time_picker.h"
#include "features/tags/ui/value_wheel.h"
#include "records/deadline_rules.h"
#include "records/user_text.h"
#include "text_entry.h"
#include "uikit/dialog_button.h"
#include "uikit/dialog_frame.h"
#include "uikit/text_link.h"
#include "widget_image.h"

namespace zephron {
namespace {

using namespace editortest;
using storetest::makeTag;
using storetest::makeTask;
using storetest::withDescription;
using storetest::withTitle;
using Action = TaskList::Action;

// Clicks the middle of the widget, which is where QTest aims when no position is given. Widgets
// whose parts react differently, such as the task list, need a click with a position instead.
void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

// Holds the editor under test and the steps that the tests share. The helpers work on editor_, and
// several use ASSERT macros, which leave only the helper itself: the calling test runs on after
// such a failure.
class TagEditorTest : public EditorTest {
  protected:
    // Hides the base class's open so that the result is also kept in editor_. An editor opened
    // through the base directly would leave the helpers working on the previous one. Without a
    // tag, the editor starts on a new one.
    TagEditor* open(std::shared_ptr<TagModel> tag = nullptr, RefreshPage refreshPage = {}) {
        editor_ = EditorTest::open(std::move(tag), std::move(refreshPage));
        return editor_;
    }
    // A closed editor may be merely hidden or already destroyed, and both count as not open: the
    // QPointer turns null on destruction, so it is tested before the widget is asked anything.
    bool editorOpen() const { return !editor_.isNull() && editor_->isVisible(); }

    // Types at the cursor and clears nothing, so tests that rename an existing tag select the old
    // name first.
    void typeName(const QString& name) { QTest::keyClicks(editor_->nameInput(), name); }
    void openForm() {
        // Clicks only while no form is open, so that typeTask can be called whether or not a test
        // has opened the form before.
        if (!editor_->state().addingTask) click(editor_->addTaskButton());
    }
    // An empty title types nothing but still opens the form, which the tests of refused input rely
    // on. The description is skipped when empty and so keeps whatever the form gives it.
    void typeTask(const QString& title, const QString& description = {}) {
        openForm();
        QTest::keyClicks(editor_->taskForm()->taskInput(), title);
        if (!description.isEmpty()) {
            QTest::keyClicks(editor_->taskForm()->descriptionInput(), description);
        }
    }
    // Picks `date` in the date picker, or cancels it when none is given.
    void pickDate(std::optional<QDate> date) {
        click(editor_->taskForm()->dateField());
        // The picker opens as a dialog of its own above the editor, so it is found as the
        // navigator's top dialog. The cast gives null if anything else is on top.
        auto* picker = qobject_cast<DatePicker*>(navigator_.topDialog());
        ASSERT_NE(picker, nullptr);
        if (!date) {
            click(picker->cancelButton());
            return;
        }
        // Selects the day in the grid directly instead of clicking a cell. The check below makes a
        // day that the grid did not take fail here, and not later as a puzzling deadline.
        picker->grid()->select(*date);
        ASSERT_EQ(picker->grid()->selected(), *date);
        click(picker->okButton());
    }
    // Takes hour and minute on a 24-hour clock, so {17, 5} stands for 17:05. With no value it
    // leaves by Escape, where pickDate uses the cancel button, so both ways of cancelling are
    // covered.
    void pickTime(std::optional<std::pair<int, int>> time) {
        click(editor_->taskForm()->timeField());
        auto* picker = qobject_cast<TimePicker*>(navigator_.topDialog());
        ASSERT_NE(picker, nullptr);
        if (!time) {
            QTest::keyClick(picker->hourWheel(), Qt::Key_Escape);
            return;
        }
        picker->hourWheel()->setValue(time->first);
        picker->minuteWheel()->setValue(time->second);
        click(picker->okButton());
    }
    // Lets pending work finish after the click, so that callers can read the notice, the list and
    // the store straight away.
    void pressAdd() {
        click(editor_->taskForm()->addButton());
        storetest::settle();
    }
    void pressTaskAction(int entry, Action action) {
        TaskList* list = editor_->taskList();
        const QRect badge = list->actionRect(entry, action);
        // An action that the entry does not offer has an empty rectangle. Stopping here keeps a
        // click at a meaningless point from passing for a press.
        ASSERT_FALSE(badge.isEmpty());
        QTest::mouseClick(list, Qt::LeftButton, {}, badge.center());
        storetest::settle();
        lookAtIt();
    }

    // The text of the notice on top, or nothing.
    std::optional<QString> notice() const {
        // The cast gives null both when no dialog is open and when the top one is another kind,
        // such as the editor itself, and both mean that there is no notice.
        auto* shown = qobject_cast<MissingFieldNotice*>(navigator_.topDialog());
        if (!shown) return std::nullopt;
        return shown->text();
    }
    void dismissNotice() {
        auto* shown = qobject_cast<MissingFieldNotice*>(navigator_.topDialog());
        ASSERT_NE(shown, nullptr);
        // A click on the notice itself, near its corner, is enough to close it. The check below
        // makes sure that it is gone, since the editor beneath is to be used next.
        QTest::mouseClick(shown, Qt::LeftButton, {}, QPoint(10, 10));
        ASSERT_FALSE(notice().has_value());
    }

    // Set by open and turned to null by Qt when the editor is destroyed, which lets editorOpen be
    // asked after the editor has closed.
    QPointer<TagEditor> editor_;
};

// Counts from the tasks themselves, to be held against the pendingCount that the tag keeps as a
// separate number.
std::int64_t unfinished(const TagModel& tag) {
    return std::count_if(tag.tasks.begin(), tag.tasks.end(),
                         [](const auto& task) { return !task->isDone; });
}

// With no tag there is nothing to delete and no task to list, so the delete button and the list
// stay hidden until the first task or a stored tag gives them a purpose.
TEST_F(TagEditorTest, ANewTagShowsTheEmptyNameSaveAndCloseOnly) {
    open();
    EXPECT_EQ(editor_->nameInput()->text(), "");
    EXPECT_EQ(editor_->nameInput()->placeholderText(), "Enter Tag Name");
    EXPECT_TRUE(editor_->addTaskButton()->isVisible());
    EXPECT_FALSE(editor_->taskForm()->isVisible());
    EXPECT_FALSE(editor_->taskList()->isVisible());
    EXPECT_TRUE(editor_->saveButton()->isVisible());
    EXPECT_FALSE(editor_->deleteButton()->isVisible());
    EXPECT_TRUE(editor_->closeButton()->isVisible());
    // 900 wide and as high as the window less 118, centred.
    const QWidget* frame = navigator_.topDialog();
    // The window is 1080 high, and 1080 less 118 gives the 962 expected here.
    EXPECT_EQ(static_cast<const DialogFrame*>(frame)->panelRect().size(), QSize(900, 962));
    EXPECT_EQ(frame->geometry().center(), navigator_.rect().center());
    EXPECT_LE(editor_->column()->height(), 650);
}

TEST_F(TagEditorTest, TheNameShowsItsHintWhileEmptyEvenWithTheFocus) {
    // The ink of the name input: the columns in which it paints anything.
    const auto inkWidth = [this] {
        // Paints the input by itself, so that ink from the widgets around it cannot be counted.
        const QImage painted = paintedAlone(editor_->nameInput());
        int columns = 0;
        for (int x = 0; x < painted.width(); ++x) {
            for (int y = 0; y < painted.height(); ++y) {
                if (qAlpha(painted.pixel(x, y)) > 0) {
                    ++columns;
                    // One painted pixel is enough for a column, so each column counts once however
                    // tall the letter in it is.
                    break;
                }
            }
        }
        return columns;
    };
    open();
    ASSERT_EQ(QApplication::focusWidget(), editor_->nameInput()) << "the name takes the keyboard";
    // The width the hint takes in the input's own font is the measure for the ink. Three quarters
    // of it are asked for below because the gaps between letters and words hold no ink: a hint 200
    // wide must paint more than 150 columns. A text cursor alone falls far short of that.
    const int hint =
        editor_->nameInput()->fontMetrics().horizontalAdvance(QStringLiteral("Enter Tag Name"));
    EXPECT_GT(inkWidth(), hint * 3 / 4) << "the hint shows on opening";
    // Emptied again after typing, it shows the hint again.
    QTest::keyClicks(editor_->nameInput(), "W");
    QTest::keyClick(editor_->nameInput(), Qt::Key_Backspace);
    EXPECT_GT(inkWidth(), hint * 3 / 4);
}

// Runs once for each kind of line break in the shared table, each time on a new tag. The break
// must become exactly one space, both in the input and in the store.
TEST_F(TagEditorTest, APastedLineBreakInTheNameBecomesASpace) {
    for (const textentry::LineBreak& lineBreak : textentry::kLineBreaks) {
        SCOPED_TRACE(lineBreak.name);
        open();
        textentry::paste(editor_->nameInput(), "line1" + lineBreak.text + "line2");
        EXPECT_EQ(editor_->nameInput()->text(), "line1 line2");
        click(editor_->saveButton());
        EXPECT_FALSE(editorOpen());
        // Each round adds a tag, so the one it has just saved is the last.
        EXPECT_EQ(reopenedTags().back()->tagName, "line1 line2");
    }
}

TEST_F(TagEditorTest, ATaskIsStoredAsTyped) {
    open();
    typeName("Errands");
    openForm();
    // A no-break space and a line separator, typed, stay what they are.
    for (const QChar typed : QString::fromUtf8("Buy\u00A0milk\u2028today")) {
        // QTest::keyClicks sends its characters as Latin-1, which has no line separator, so these
        // texts are entered one character at a time.
        textentry::typeCharacter(editor_->taskForm()->taskInput(), QString(typed));
    }
    for (const QChar typed : QString::fromUtf8("semi\u00A0skimmed")) {
        textentry::typeCharacter(editor_->taskForm()->descriptionInput(), QString(typed));
    }
    pressAdd();
    ASSERT_FALSE(notice().has_value());
    const auto tags = reopenedTags();
    ASSERT_EQ(tags.size(), 1u);
    ASSERT_EQ(tags[0]->tasks.size(), 1u);
    // Qt's toPlainText turns a no-break space into a plain space and a line separator into a line
    // feed. A title taken from the input that way would fail here.
    EXPECT_EQ(tags[0]->tasks[0]->title, "Buy\u00A0milk\u2028today");
    EXPECT_EQ(tags[0]->tasks[0]->description, "semi\u00A0skimmed");
}

TEST_F(TagEditorTest, ANameLongerThanIsShownIsKeptWholeWhenATaskIsAddedOrTheTagSaved) {
    // Written by something else: longer than any screen shows of one text.
    const std::string whole(2 * kShownTextLimit, 'n');
    addTag(storetest::makeTag(whole, {}));
    // Opens the stored record itself. Its name then passes through two writes, one when the task
    // is added and one when the tag is saved, and either could cut it to the length that is shown.
    open(Boxes::getTags().getAt(0));
    typeTask("Feed the cat");
    pressAdd();
    ASSERT_FALSE(notice().has_value());
    click(editor_->saveButton());
    const auto tags = reopenedTags();
    ASSERT_EQ(tags.size(), 1u);
    // The length tells a whole name from a shortened one, since the name is a single letter
    // repeated.
    EXPECT_EQ(tags[0]->tagName.size(), whole.size());
    EXPECT_EQ(tags[0]->tasks.size(), 1u);
}

TEST_F(TagEditorTest, TheColumnsContentStaysCentredWhenItsScrollBarShows) {
    // A low window makes eight tasks overflow the column, while a new tag without any still fits,
    // so the loop sees the column both with and without its scroll bar.
    navigator_.resize(1024, 640);
    std::vector<std::shared_ptr<TaskModel>> tasks;
    for (int i = 0; i < 8; ++i) tasks.push_back(makeTask("none"));
    const auto busy = makeTag("Busy", tasks);
    addTag(busy);
    for (const auto& tag : {std::shared_ptr<TagModel>(), busy}) {
        SCOPED_TRACE(tag ? "scrolling" : "still");
        open(tag);
        QCoreApplication::processEvents();
        // Only the busy tag has enough content to scroll, so whether a tag was given also says
        // whether the bar is expected.
        EXPECT_EQ(editor_->column()->verticalScrollBar()->isVisible(), tag != nullptr);
        const int left = editor_->nameInput()->mapTo(editor_, QPoint()).x();
        // The content is centred in the whole panel, not in the width that the scroll bar leaves.
        // The same left edge is therefore expected in both rounds, and content moved aside by the
        // bar would fail the second.
        EXPECT_EQ(left, (TagEditor::kPanelWidth - TaskList::kWidth) / 2);
        click(editor_->closeButton());
        // Destroys the closed editor before the next round opens another.
        runDeferredDeletes();
    }
    // Restores the size that other expectations about the window rest on.
    navigator_.resize(1920, 1080);
}

// Both kinds of tag take the same path here: the name is emptied, save is pressed, and a notice
// appears over an editor that stays open.
TEST_F(TagEditorTest, SaveWithoutANameIsRefusedForNewAndExistingTags) {
    const auto existing = makeTag("Work");
    addTag(existing);
    for (const auto& tag : {std::shared_ptr<TagModel>(), existing}) {
        SCOPED_TRACE(tag ? "existing" : "new");
        open(tag);
        editor_->nameInput()->selectAll();
        QTest::keyClick(editor_->nameInput(), Qt::Key_Backspace);
        click(editor_->saveButton());
        storetest::settle();
        EXPECT_EQ(notice(), "Enter Tag Name");
        EXPECT_TRUE(editorOpen());
        // The notice has no time limit, and the editor beneath keeps its state.
        clock_.advance(10min);
        EXPECT_EQ(notice(), "Enter Tag Name");
        dismissNotice();
        EXPECT_TRUE(editorOpen());
        // One tag still named Work shows two things at once: the refused new tag left no record,
        // and the refused rename did not touch the existing one.
        ASSERT_EQ(storedTags().size(), 1u);
        EXPECT_EQ(storedTags()[0]->tagName, "Work");
        click(editor_->closeButton());
    }
    EXPECT_EQ(reopenedTags()[0]->tagName, "Work");
}

TEST_F(TagEditorTest, SaveOnANewTagStoresExactlyOneTagOfOneAlien) {
    // Only an empty name counts as missing. Three blanks are accepted and must come back
    // unchanged, neither trimmed nor refused.
    for (const QString& name : {QStringLiteral("Garden"), QStringLiteral("   ")}) {
        SCOPED_TRACE(name.toStdString());
        open();
        typeName(name);
        click(editor_->saveButton());
        storetest::settle();
        EXPECT_FALSE(editorOpen());
    }
    const auto tags = reopenedTags();
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[1]->tagName, "   ") << "blanks are a name, stored as typed";
    const auto& tag = tags[0];
    EXPECT_EQ(tag->tagName, "Garden");
    EXPECT_TRUE(tag->tasks.empty());
    EXPECT_EQ(tag->pendingCount, 0);
    EXPECT_EQ(tag->createdAt, "2024-05-13 14:30:00.000");
    // The ending "_glow.png" has 9 characters, so cutting 9 leaves the part that both image names
    // share. The next check puts the ending back and so proves that it was this ending that was
    // cut.
    const std::string prefix = tag->glowImage.substr(0, tag->glowImage.size() - 9);
    EXPECT_EQ(tag->glowImage, prefix + "_glow.png");
    EXPECT_EQ(tag->borderImage, prefix + "_border.png");
    // The shared part must be an entry of alienloadbar. Together with the two checks above, this
    // shows that both images belong to one and the same alien.
    EXPECT_NE(std::find(alienloadbar.begin(), alienloadbar.end(), prefix), alienloadbar.end());
}

// A new tag gets its record with its first task, not when its name is typed. From then on the
// editor works on that record, which is why delete and the list appear without reopening.
TEST_F(TagEditorTest, TheFirstAddMakesTheTagAndKeepsTheEditorOpenOnIt) {
    open();
    typeName("Errands");
    typeTask("Buy milk");
    pressAdd();
    EXPECT_TRUE(editorOpen());
    ASSERT_EQ(storedTags().size(), 1u);
    const auto tag = storedTags()[0];
    // The same object, not an equal copy: the editor must go on editing the record that the store
    // holds.
    EXPECT_EQ(editor_->state().tag, tag);
    EXPECT_TRUE(editor_->deleteButton()->isVisible());
    ASSERT_TRUE(editor_->taskList()->isVisible());
    ASSERT_EQ(editor_->taskList()->entryCount(), 1);
    EXPECT_EQ(editor_->taskList()->look(0).title, "Buy milk");
    EXPECT_FALSE(editor_->taskForm()->isVisible()) << "the form closes after a good add";
    EXPECT_EQ(editor_->nameInput()->text(), "Errands");

    // "save" afterwards writes the same record again, not a second one, with the same alien.
    const std::string glow = tag->glowImage;
    click(editor_->saveButton());
    const auto tags = reopenedTags();
    ASSERT_EQ(tags.size(), 1u);
    // An unchanged image shows that saving an existing tag does not pick an alien again.
    EXPECT_EQ(tags[0]->glowImage, glow);
    EXPECT_EQ(tags[0]->tasks.size(), 1u);
    EXPECT_EQ(tags[0]->pendingCount, 1);
}

// Both cases type the same new name and differ only in the button that leaves the editor.
TEST_F(TagEditorTest, ANameChangeIsStoredBySaveAndDroppedByClose) {
    struct Case {
        const char* button;
        const char* stored;
    };
    for (const Case c : {Case{"save", "Office"}, Case{"close", "Work"}}) {
        SCOPED_TRACE(c.button);
        // Each round makes a tag of its own and reads back the last one, so the result of the
        // first cannot stand in for the second.
        const auto tag = makeTag("Work");
        addTag(tag);
        open(tag);
        editor_->nameInput()->selectAll();
        QTest::keyClicks(editor_->nameInput(), "Office");
        // The comparison goes through string_view because comparing two char pointers would
        // compare addresses and not text.
        click(std::string_view(c.button) == "save" ? editor_->saveButton()
                                                   : editor_->closeButton());
        EXPECT_FALSE(editorOpen());
        EXPECT_EQ(reopenedTags().back()->tagName, c.stored);
    }
}

TEST_F(TagEditorTest, AddChecksTheNameThenTheTaskAndStoresNothingWhenRefused) {
    struct Case {
        const char* name;
        const char* task;
        const char* notice;
    };
    // The first case lacks both name and task and still asks for the name, which fixes the order
    // of the checks. The third has a name and so gets as far as the task.
    const Case cases[] = {
        {"", "", "Enter Tag Name First"},
        {"", "Buy milk", "Enter Tag Name First"},
        {"Errands", "", "Enter Task"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.task);
        open();
        typeName(c.name);
        typeTask(c.task);
        pressAdd();
        EXPECT_EQ(notice(), c.notice);
        dismissNotice();
        EXPECT_TRUE(editor_->taskForm()->isVisible()) << "the form stays open with its inputs";
        EXPECT_EQ(editor_->taskForm()->taskInput()->toPlainText(), c.task);
        // This holds for the named tag as well: a missing task is refused before any tag is made,
        // unlike a passed deadline, which is judged after the tag exists.
        EXPECT_TRUE(storedTags().empty());
        click(editor_->closeButton());
    }
}

TEST_F(TagEditorTest, TheDeadlineIsCompletedFromHalfAPick) {
    struct Case {
        std::optional<QDate> date;
        std::optional<std::pair<int, int>> time;
        const char* deadline;
    };
    // A date alone runs to the last minute of its day, a time alone falls on the clock's current
    // day, and neither gives "none". With the clock at 2024-05-13, a time of 17:05 becomes
    // "2024-05-13 17:05".
    const Case cases[] = {
        {QDate(2024, 6, 2), std::nullopt, "2024-06-02 23:59"},
        {std::nullopt, std::pair{17, 5}, "2024-05-13 17:05"},
        {QDate(2025, 1, 31), std::pair{9, 0}, "2025-01-31 09:00"},
        {std::nullopt, std::nullopt, "none"},
    };
    const auto tag = makeTag("Work");
    addTag(tag);
    open(tag);
    // All four tasks are added in one editor, so picks left over from one case would show in the
    // next. The last case gets "none" only if the date and time before it were cleared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deadline);
        typeTask("task");
        // A missing value means that the picker is not opened at all. Passing it on would open and
        // cancel the picker, which is a different case with its own test.
        if (c.date) pickDate(c.date);
        if (c.time) pickTime(c.time);
        pressAdd();
        ASSERT_FALSE(notice().has_value());
        EXPECT_EQ(tag->tasks.back()->deadline, c.deadline);
        EXPECT_EQ(tag->tasks.back()->description, "none");
        EXPECT_EQ(tag->tasks.back()->createdAt, "2024-05-13 14:30:00.000");
        EXPECT_FALSE(tag->tasks.back()->isDone);
    }
    // Four adds, none finished, give a pending count of 4.
    EXPECT_EQ(reopenedTags()[0]->pendingCount, 4);
}

TEST_F(TagEditorTest, APassedDeadlineIsRefusedButTheTagMadeByThatAddRemains) {
    // Moves the clock to 14:30:20. A deadline of 14:30 means its second 0, so it now lies 20
    // seconds back although the minute is still running.
    clock_.advance(20s);
    open();
    typeName("Errands");
    typeTask("Buy milk", "semi-skimmed");
    pickDate(QDate(2024, 5, 13));
    pickTime(std::pair{14, 30});  // the current minute, whose second 0 has passed
    pressAdd();
    EXPECT_EQ(notice(), "please enter appropriate time");
    dismissNotice();
    // Only the time is dropped. The date, the description and the open form stay, so the second
    // attempt below needs no more than a new time.
    EXPECT_EQ(editor_->state().pickedTime, std::nullopt) << "the time is cleared";
    EXPECT_EQ(editor_->state().pickedDate, "2024-05-13") << "the date is kept";
    EXPECT_EQ(editor_->taskForm()->timeField()->text(), "pick time");
    EXPECT_EQ(editor_->taskForm()->descriptionInput()->toPlainText(), "semi-skimmed");
    ASSERT_EQ(storedTags().size(), 1u) << "the tag was made before the deadline was judged";
    EXPECT_TRUE(storedTags()[0]->tasks.empty());

    // The next minute is ahead: accepted, with the description as typed.
    pickTime(std::pair{14, 31});
    pressAdd();
    EXPECT_FALSE(notice().has_value());
    const auto tags = reopenedTags();
    // The second attempt must use the tag that the refused one left behind: a count of 2 would
    // mean that it made another.
    ASSERT_EQ(tags.size(), 1u);
    ASSERT_EQ(tags[0]->tasks.size(), 1u);
    EXPECT_EQ(tags[0]->tasks[0]->deadline, "2024-05-13 14:31");
    EXPECT_EQ(tags[0]->tasks[0]->description, "semi-skimmed");
}

// Covers the two ways back from a choice: cancelling a picker clears that one value, while
// cancelling the form clears everything in it and stores nothing.
TEST_F(TagEditorTest, CancleAndACancelledPickerClearWhatWasChosen) {
    const auto tag = makeTag("Work");
    addTag(tag);
    open(tag);
    typeTask("task", "about it");
    pickDate(QDate(2024, 6, 1));
    EXPECT_EQ(editor_->taskForm()->dateField()->text(), "2024-06-01");
    // Opens the picker again over an earlier pick and cancels it. The earlier date must not
    // survive.
    pickDate(std::nullopt);
    EXPECT_EQ(editor_->state().pickedDate, std::nullopt) << "cancelling clears an earlier pick";
    EXPECT_EQ(editor_->taskForm()->dateField()->text(), "pick date");
    pickTime(std::pair{8, 0});
    pickTime(std::nullopt);
    EXPECT_EQ(editor_->state().pickedTime, std::nullopt);

    pickDate(QDate(2024, 6, 1));
    click(editor_->taskForm()->cancelButton());
    EXPECT_FALSE(editor_->taskForm()->isVisible());
    // Opens the form afresh, to show that neither the typed texts nor the picked date were kept
    // from the cancelled one.
    openForm();
    EXPECT_EQ(editor_->taskForm()->taskInput()->toPlainText(), "");
    EXPECT_EQ(editor_->taskForm()->descriptionInput()->toPlainText(), "");
    EXPECT_EQ(editor_->taskForm()->dateField()->text(), "pick date");
    storetest::settle();
    EXPECT_TRUE(tag->tasks.empty());
}

TEST_F(TagEditorTest, EntriesShowTheirStatusAndOfferDoneByTheDeadlineRules) {
    const auto tag =
        makeTag("Work", {makeTask("none", true), makeTask("none"), makeTask("2024-05-13 14:31"),
                         makeTask("2024-05-13 14:30"), makeTask("2024-05-13 14:29")});
    tag->tasks[1] = withDescription(*tag->tasks[1], "bring the list");
    addTag(tag);
    open(tag);
    struct Expected {
        const char* badge;
        QColor colour;
        bool doneOffered;
    };
    // One row for each task above, in the same order, at a clock of exactly 14:30:00. The last
    // three lie a minute ahead, at the instant and a minute behind. Expired starts at the instant
    // itself, but the offer of done ends only after it.
    const Expected expected[] = {
        {"completed", bright_green, false},
        {"deadline :none", QColor(255, 230, 0, 232), true},
        {"deadline :2024-05-13 14:31", orange, true},
        {"Expired", red, true},  // at the instant itself: expired, yet still "done?"
        {"Expired", red, false},
    };
    const TaskList* list = editor_->taskList();
    ASSERT_EQ(list->entryCount(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list->look(i).badgeText, expected[i].badge);
        EXPECT_EQ(list->look(i).badgeColour, expected[i].colour);
        EXPECT_EQ(list->look(i).doneOffered, expected[i].doneOffered);
        // The rectangle and the offer must agree, since an entry without the offer must leave
        // nothing that a click could hit.
        EXPECT_EQ(list->actionRect(i, Action::Done).isEmpty(), !expected[i].doneOffered);
    }
    EXPECT_EQ(list->look(0).description, "description: none");
    EXPECT_EQ(list->look(1).description, "description: bring the list");
}

TEST_F(TagEditorTest, DoneMarksATaskFinishedAndSavesUnlessItsDeadlinePassed) {
    const auto tag = makeTag("Work", {makeTask("2024-05-13 15:00"), makeTask("2024-05-13 14:40")});
    addTag(tag);
    open(tag);
    // Finishing also sets the deadline to "none", so the entry reads "completed" and can no longer
    // expire. The pending count goes from 2 to 1.
    pressTaskAction(0, Action::Done);
    EXPECT_TRUE(tag->tasks[0]->isDone);
    EXPECT_EQ(tag->tasks[0]->deadline, "none");
    EXPECT_EQ(tag->pendingCount, 1);
    EXPECT_EQ(editor_->taskList()->look(0).badgeText, "completed");
    EXPECT_FALSE(editor_->taskList()->look(0).doneOffered);

    // The offer was made while the deadline lay ahead; pressed after it passed, it is refused.
    clock_.advance(11min);
    // The clock now stands at 14:41, a minute past this deadline. The helper requires a badge to
    // click, so the press does reach an offer that is out of date. The refusal also brings the
    // entry up to date, and it then reads "Expired".
    pressTaskAction(1, Action::Done);
    EXPECT_FALSE(tag->tasks[1]->isDone);
    EXPECT_EQ(tag->pendingCount, 1);
    EXPECT_EQ(editor_->taskList()->look(1).badgeText, "Expired");
    EXPECT_FALSE(notice().has_value()) << "refused without a notice";

    click(editor_->closeButton());
    const auto stored = reopenedTags()[0];
    // The editor was left by close, not by save, so the finished task can only have been stored
    // when done was pressed.
    EXPECT_TRUE(stored->tasks[0]->isDone);
    EXPECT_EQ(stored->pendingCount, 1);
}

// A pending count read from another program's file may sit at an end of its range.
TEST_F(TagEditorTest, APendingCountAtAnEndOfItsRangeStaysThere) {
    const auto full = makeTag("Full", {makeTask("none")});
    // One more unfinished task would raise the count by 1, which at the largest value would
    // overflow. It must stay where it is while the task is still added.
    full->pendingCount = std::numeric_limits<std::int64_t>::max();
    addTag(full);
    open(full);
    typeTask("One more");
    pressAdd();
    EXPECT_EQ(full->pendingCount, std::numeric_limits<std::int64_t>::max());
    click(editor_->closeButton());

    const auto empty = makeTag("Empty", {makeTask("none"), makeTask("none")});
    empty->pendingCount = std::numeric_limits<std::int64_t>::min();
    addTag(empty);
    open(empty);
    // Deleting an unfinished task and finishing another each lower the count by 1. Starting at the
    // smallest value, it must not wrap round. Index 0 in the second press is the task that was
    // second before the deletion.
    pressTaskAction(0, Action::Delete);
    pressTaskAction(0, Action::Done);
    EXPECT_EQ(empty->pendingCount, std::numeric_limits<std::int64_t>::min());
}

// Mended: "delete" on a task saves the tag at once. Without it, a task deleted and followed by
// "close" came back at the next start, with a pending count that disagreed with the list.
TEST_F(TagEditorTest, ADeletedTaskStaysDeletedAfterCloseAndReopening) {
    const auto tag = makeTag("Work", {makeTask("none"), makeTask("none", true), makeTask("none")});
    // The title marks the one task that must survive, since the tasks are otherwise made alike.
    tag->tasks[2] = withTitle(*tag->tasks[2], "keep");
    addTag(tag);
    open(tag);
    // Index 0 is deleted twice: first the unfinished task, which takes the count from 2 to 1, then
    // the done one that has moved into its place.
    pressTaskAction(0, Action::Delete);
    EXPECT_EQ(tag->pendingCount, 1);
    pressTaskAction(0, Action::Delete);  // the done one: the count stays
    EXPECT_EQ(tag->pendingCount, 1);
    ASSERT_EQ(editor_->taskList()->entryCount(), 1);
    click(editor_->closeButton());
    const auto stored = reopenedTags();
    ASSERT_EQ(stored[0]->tasks.size(), 1u);
    EXPECT_EQ(stored[0]->tasks[0]->title, "keep");
    EXPECT_EQ(stored[0]->pendingCount, 1);
}

// There is no question in between: one click closes the editor and removes the tag. The other tag
// is there to show that only the opened one goes.
TEST_F(TagEditorTest, DeleteRemovesTheTagWithItsTasksAtOnce) {
    const auto tag = makeTag("Work", {makeTask("none")});
    addTag(tag);
    addTag(makeTag("Other"));
    open(tag);
    click(editor_->deleteButton());
    EXPECT_FALSE(editorOpen());
    ASSERT_EQ(storedTags().size(), 1u) << "in memory at once";
    const auto stored = reopenedTags();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->tagName, "Other");
}

TEST_F(TagEditorTest,
       LeavingByItsButtonsReplacesThePageBeneathWithoutTransitionAndABarrierTapDoesNot) {
    // Counts how often the editor asks for a new page, which separates a page that was replaced
    // from one that was merely uncovered.
    int made = 0;
    const RefreshPage refresh = [&made] {
        ++made;
        return std::make_unique<QWidget>();
    };
    for (const char* button : {"save", "delete", "close", "barrier", "escape"}) {
        SCOPED_TRACE(button);
        const auto tag = makeTag("Work");
        addTag(tag);
        // The page is noted afresh in each round, because the round before may have replaced it.
        QWidget* before = navigator_.currentScreen();
        const int madeBefore = made;
        open(tag, refresh);
        const std::string_view which = button;
        if (which == "save") click(editor_->saveButton());
        if (which == "delete") click(editor_->deleteButton());
        if (which == "close") click(editor_->closeButton());
        if (which == "barrier") {
            // The dialog's parent covers the area around the panel, so a point near its corner
            // misses the centred panel and lands on the barrier.
            QTest::mouseClick(navigator_.topDialog()->parentWidget(), Qt::LeftButton, {},
                              QPoint(5, 5));
        }
        if (which == "escape") QTest::keyClick(editor_->nameInput(), Qt::Key_Escape);
        EXPECT_FALSE(editorOpen());
        const bool replaces = which == "save" || which == "delete" || which == "close";
        EXPECT_EQ(made, madeBefore + (replaces ? 1 : 0));
        // Compared before the deferred deletions run at the end of the round, so a replaced page's
        // address has not yet been freed.
        EXPECT_EQ(navigator_.currentScreen() != before, replaces);
        EXPECT_FALSE(navigator_.isInTransition());
        runDeferredDeletes();
    }
}

TEST_F(TagEditorTest, TheEditorFollowsChangesOfTheTagsBox) {
    const auto tag = makeTag("Work", {makeTask("none")});
    addTag(tag);
    open(tag);
    ASSERT_EQ(editor_->taskList()->entryCount(), 1);
    // Changes the record behind the editor's back. The pending count is raised by hand because
    // adding to the vector does not touch it, and save() is what makes the change known to the
    // editor.
    tag->tasks.push_back(makeTask("2024-05-20 10:00"));
    tag->pendingCount += 1;
    tag->save();
    storetest::settle();
    ASSERT_EQ(editor_->taskList()->entryCount(), 2);
    EXPECT_EQ(editor_->taskList()->look(1).badgeText, "deadline :2024-05-20 10:00");
}

// Adds, finishes and deletes tasks at random, with time passing, against a plain model of the
// list: the pending count always matches the unfinished tasks, and after "close" the file holds
// exactly what the editor showed.
TEST_F(TagEditorTest, PendingCountAndFileFollowAnySequenceOfEdits) {
    struct ModelTask {
        std::string title;
        std::string deadline;
        bool done;
    };
    // The plain model changes only as the rules say it should, and its order is the order of the
    // entries, so an index is valid in both.
    std::vector<ModelTask> model;
    // A fixed seed repeats the same run each time. Another standard library may draw a different
    // sequence from it, because the distributions are not fixed by the standard.
    std::mt19937 random(1313);
    const auto chance = [&random](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(random) < percent;
    };
    const auto pickIndex = [&random](std::size_t size) {
        // The size must not be 0, since size - 1 would wrap round to the largest value. The
        // callers come here only with a model that is not empty.
        return int(std::uniform_int_distribution<std::size_t>(0, size - 1)(random));
    };

    open();
    typeName("Random");
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE(step);
        const int op = std::uniform_int_distribution<int>(0, 9)(random);
        // Draws 0 to 3 add, 4 to 6 finish, 7 and 8 delete, and 9 lets time pass. An empty model
        // always adds, which also covers the first step.
        if (op < 4 || model.empty()) {
            const std::string title = "task " + std::to_string(step);
            typeTask(QString::fromStdString(title));
            std::string deadline = "none";
            // Half of the tasks get a deadline. The minute runs from 31 to 59, so it always has
            // two digits and needs no padding in the text below.
            if (chance(50)) {
                // Today, up to an hour ahead: some pass while the sequence runs.
                const int minute = 31 + std::uniform_int_distribution<int>(0, 28)(random);
                pickDate(QDate(2024, 5, 13));
                pickTime(std::pair{14, minute});
                deadline = "2024-05-13 14:" + std::to_string(minute);
            }
            // Judged before the press by the same rule that the refusal follows, with the clock
            // standing still in between, so the expected result is known beforehand.
            const bool refused = deadline != "none" && isPassed(deadline, clock_.now());
            pressAdd();
            if (refused) {
                EXPECT_EQ(notice(), "please enter appropriate time");
                dismissNotice();
                // A refused add leaves the form open with its text. Cancelling empties it, as the
                // next step would otherwise type its title after the old one.
                click(editor_->taskForm()->cancelButton());
            } else {
                ASSERT_FALSE(notice().has_value());
                model.push_back({title, deadline, false});
            }
        } else if (op < 7) {
            const int index = pickIndex(model.size());
            ModelTask& task = model[std::size_t(index)];
            // An entry that is done or was drawn as passed has no badge to press, so the step does
            // nothing for it.
            if (editor_->taskList()->look(index).doneOffered) {
                // Offered when the list was drawn; by now the deadline may have passed.
                const bool accepted = !isPassed(task.deadline, clock_.now());
                pressTaskAction(index, Action::Done);
                // An accepted press also sets the deadline to "none". A refused one leaves the
                // model as it was.
                if (accepted) task = {task.title, "none", true};
            }
        } else if (op < 9) {
            const int index = pickIndex(model.size());
            pressTaskAction(index, Action::Delete);
            model.erase(model.begin() + index);
        } else {
            // Steps of 4 minutes let deadlines pass at different points of the run: one at 14:31
            // is behind after the first step, one at 14:59 only after the eighth, at 15:02.
            clock_.advance(4min);
        }
        const auto& tag = editor_->state().tag;
        if (!tag) continue;
        ASSERT_EQ(tag->tasks.size(), model.size());
        EXPECT_EQ(tag->pendingCount, unfinished(*tag));
        EXPECT_EQ(editor_->taskList()->entryCount(), int(model.size()));
    }
    click(editor_->closeButton());
    // The last edits were followed by close, which does not save, so a match here shows that each
    // edit was stored when it was made.
    const auto stored = reopenedTags();
    ASSERT_EQ(stored.size(), 1u);
    const TagModel& tag = *stored[0];
    ASSERT_EQ(tag.tasks.size(), model.size());
    for (std::size_t i = 0; i < model.size(); ++i) {
        SCOPED_TRACE(i);
        // The titles carry the number of the step that made them, so a task that is lost, doubled
        // or out of order shows as a mismatch at its index.
        EXPECT_EQ(tag.tasks[i]->title, model[i].title);
        EXPECT_EQ(tag.tasks[i]->deadline, model[i].deadline);
        EXPECT_EQ(tag.tasks[i]->isDone, model[i].done);
    }
    EXPECT_EQ(tag.pendingCount, unfinished(tag));
}

}  // namespace
}  // namespace zephron
