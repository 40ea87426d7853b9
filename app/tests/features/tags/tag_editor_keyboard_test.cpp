// The tag editor from the keyboard and through assistive technology, and the home page's ways
// into it.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

#include "editor_fixture.h"
#include "features/home/ui/home.h"
#include "features/home/ui/notifications_box.h"
#include "features/home/ui/tag_list.h"
#include "features/home/ui/tags_panel.h"
#include "features/tags/ui/add_task_button.h"
#include "features/tags/ui/choice_box.h"
#include "features/tags/ui/tag_editor.h"
#include "features/tags/ui/task_form.h"
#include "uikit/dialog_button.h"
#include "uikit/dialog_frame.h"
#include "uikit/text_link.h"
#include "wiring/screens.h"

namespace zephron {
namespace {

using namespace editortest;
using storetest::makeTag;
using storetest::makeTask;
using storetest::withTitle;
using Action = TaskList::Action;

// Adds a walk with the Tab key to the shared editor fixture. Each test opens an editor on a tag,
// or on none for a new one, then sends keys and clicks to its widgets and reads the results from
// the focus, the tag or the store.
class TagEditorKeyboardTest : public EditorTest {
  protected:
    // The widgets that have the focus after each Tab, starting from the name.
    std::vector<QWidget*> tabRound(TagEditor* editor, int presses) {
        // Setting the focus here makes every walk start at the same place. The name itself is left
        // out of the result unless the walk comes round to it again.
        editor->nameInput()->setFocus();
        std::vector<QWidget*> reached;
        for (int i = 0; i < presses; ++i) {
            // The key goes to the widget that the press before it reached, as it would from a real
            // keyboard.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached.push_back(QApplication::focusWidget());
        }
        return reached;
    }
};

// Five presses lead through the add button, save, delete and close, and back to the name, so the
// round is closed and the list has no place in it. The list is first asserted to be visible: a
// hidden widget takes no focus in any case, and the walk would then prove nothing about an empty
// list.
TEST_F(TagEditorKeyboardTest, AnEmptyTaskListIsNoTabStop) {
    const auto tag = makeTag("Work");
    addTag(tag);
    TagEditor* editor = open(tag);
    ASSERT_TRUE(editor->taskList()->isVisible());
    const std::vector<QWidget*> expected = {editor->addTaskButton(), editor->saveButton(),
                                            editor->deleteButton(), editor->closeButton(),
                                            editor->nameInput()};
    EXPECT_EQ(tabRound(editor, 5), expected);
}

// Walks the same editor three times: with the form closed, with it open for a new task, and with
// it open on an existing task. The focus is checked before the first walk because tabRound sets it
// to the name itself and would hide a wrong start.
TEST_F(TagEditorKeyboardTest, TabGoesThroughTheEditorInReadingOrder) {
    const auto tag = makeTag("Work", {makeTask("none")});
    addTag(tag);
    TagEditor* editor = open(tag);
    EXPECT_EQ(QApplication::focusWidget(), editor->nameInput())
        << "the name takes the keyboard first";
    const std::vector<QWidget*> closed = {editor->addTaskButton(), editor->taskList(),
                                          editor->saveButton(),    editor->deleteButton(),
                                          editor->closeButton(),   editor->nameInput()};
    EXPECT_EQ(tabRound(editor, 6), closed);

    QTest::mouseClick(editor->addTaskButton(), Qt::LeftButton);
    TaskForm* form = editor->taskForm();
    // Twelve presses end at the close button, one short of the name. With no repeat chosen the
    // count of repeats is passed over, and so are the tag choice and the form's own save button,
    // which come in when a task is edited.
    const std::vector<QWidget*> withForm = {
        form->taskInput(),    form->descriptionInput(), form->dateField(),
        form->timeField(),    form->repeatChoice(),     form->remindChoice(),
        form->addButton(),    form->cancelButton(),     editor->taskList(),
        editor->saveButton(), editor->deleteButton(),   editor->closeButton()};
    EXPECT_EQ(tabRound(editor, 12), withForm);

    // Editing a task: its count of repeats once a repeat is chosen, the tag, and "save".
    QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
    lookAtIt();
    TaskList* list = editor->taskList();
    // The badges are no widgets of their own, so the click goes to the list, at the middle of the
    // rectangle it reports for the edit badge of entry 0.
    QTest::mouseClick(list, Qt::LeftButton, {},
                      list->actionRect(0, TaskList::Action::Edit).center());
    // Qt's combo boxes emit activated for a choice made by the user and not for setCurrentIndex,
    // so the signal is emitted by hand after the index is set.
    form->repeatChoice()->setCurrentIndex(3);
    emit form->repeatChoice()->activated(3);
    // Against the walk for a new task, the count follows the repeat choice, the tag choice follows
    // the reminder, and save stands where add stood. The fifteenth press comes round to the name.
    const std::vector<QWidget*> editing = {
        form->taskInput(),      form->descriptionInput(), form->dateField(),
        form->timeField(),      form->repeatChoice(),     form->repeatEveryChoice(),
        form->remindChoice(),   form->tagChoice(),        form->saveButton(),
        form->cancelButton(),   editor->taskList(),       editor->saveButton(),
        editor->deleteButton(), editor->closeButton(),    editor->nameInput()};
    EXPECT_EQ(tabRound(editor, 15), editing);
}

// Follows one new tag from its name to its first stored task without the mouse. Nothing reaches
// the store until Ctrl+Enter, which makes the tag and its task together.
TEST_F(TagEditorKeyboardTest, EnterMovesOnFromTheNameAndCtrlEnterAddsTheTask) {
    TagEditor* editor = open();
    QTest::keyClicks(editor->nameInput(), "Errands");
    QTest::keyClick(editor->nameInput(), Qt::Key_Return);
    EXPECT_EQ(editorOnTop(), editor) << "Enter in the name does not close the editor";
    EXPECT_EQ(QApplication::focusWidget(), editor->addTaskButton());
    // The store must still be empty here, so that the single tag counted at the end can only come
    // from Ctrl+Enter.
    EXPECT_TRUE(Boxes::getTags().isEmpty());

    QTest::keyClick(editor->addTaskButton(), Qt::Key_Return);
    ASSERT_TRUE(editor->taskForm()->isVisible());
    QPlainTextEdit* task = editor->taskForm()->taskInput();
    EXPECT_EQ(QApplication::focusWidget(), task) << "the form opens at its first input";
    QTest::keyClicks(task, "Buy milk");
    QTest::keyClick(task, Qt::Key_Return);
    QTest::keyClicks(task, "and bread");
    QTest::keyClick(task, Qt::Key_Return, Qt::ControlModifier);
    storetest::settle();
    ASSERT_EQ(Boxes::getTags().length(), 1u);
    const auto stored = Boxes::getTags().getAt(0);
    ASSERT_EQ(stored->tasks.size(), 1u);
    EXPECT_EQ(stored->tasks[0]->title, "Buy milk\nand bread") << "Enter alone starts a new line";
    EXPECT_EQ(QApplication::focusWidget(), editor->addTaskButton())
        << "the keyboard stays in the editor";
}

// Moves over a grid of entries and badges: Up and Down's axis is the task, Left and Right's is the
// badge. The middle task is done, which shows that a column can hold a different action from one
// entry to the next.
TEST_F(TagEditorKeyboardTest, TheTaskListIsDrivenFromTheKeyboard) {
    const auto tag = makeTag("Work", {makeTask("none"), makeTask("none", true), makeTask("none")});
    addTag(tag);
    TagEditor* editor = open(tag);
    TaskList* list = editor->taskList();
    list->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(list->currentEntry(), 0);
    EXPECT_EQ(list->currentAction(), Action::Done);
    QTest::keyClick(list, Qt::Key_Right);
    EXPECT_EQ(list->currentAction(), Action::Edit);
    QTest::keyClick(list, Qt::Key_Right);
    EXPECT_EQ(list->currentAction(), Action::Delete);
    QTest::keyClick(list, Qt::Key_Right);
    EXPECT_EQ(list->currentAction(), Action::Delete) << "the last badge stays chosen";
    // Two steps left lead from delete over edit to the first column. Down keeps that column, and
    // on the done task it holds reopen.
    QTest::keyClick(list, Qt::Key_Left);
    QTest::keyClick(list, Qt::Key_Left);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentEntry(), 1);
    EXPECT_EQ(list->currentAction(), Action::Reopen) << "a done task offers reopen instead";
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->currentEntry(), 2);
    EXPECT_EQ(list->currentAction(), Action::Done) << "the column asked for is kept";
    // Return presses the chosen badge, and Space does the same further down. Here it finishes the
    // third task, which leaves the first as the only unfinished one.
    QTest::keyClick(list, Qt::Key_Return);
    storetest::settle();
    EXPECT_TRUE(tag->tasks[2]->isDone);
    // Home returns to entry 0 in the first column, and two steps right reach delete.
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Right);
    QTest::keyClick(list, Qt::Key_Right);
    QTest::keyClick(list, Qt::Key_Space);
    storetest::settle();
    // Deleting the last unfinished task brings the pending count to 0. The current entry stays at
    // index 0, which now belongs to the task that was second.
    ASSERT_EQ(tag->tasks.size(), 2u);
    EXPECT_EQ(tag->pendingCount, 0);
    EXPECT_EQ(list->currentEntry(), 0);
}

// The form is opened for a new task, yet the controls used when editing are asked for as well:
// their role and name must be right whether or not the form offers them at the moment.
TEST_F(TagEditorKeyboardTest, EveryControlHasANameAndARole) {
    const auto tag = makeTag("Work", {makeTask("2024-05-20 10:00")});
    tag->tasks[0] = withTitle(*tag->tasks[0], "Report");
    addTag(tag);
    TagEditor* editor = open(tag);
    QAccessibleInterface* addTask = QAccessible::queryAccessibleInterface(editor->addTaskButton());
    EXPECT_EQ(addTask->role(), QAccessible::Button);
    EXPECT_EQ(addTask->text(QAccessible::Name), "add new task");
    QTest::mouseClick(editor->addTaskButton(), Qt::LeftButton);
    TaskForm* form = editor->taskForm();
    struct Expected {
        QWidget* widget;
        QAccessible::Role role;
        const char* name;
    };
    const Expected controls[] = {
        {navigator_.topDialog(), QAccessible::Dialog, "Tag editor"},
        {editor->nameInput(), QAccessible::EditableText, "Tag name"},
        {form->taskInput(), QAccessible::EditableText, "Enter Task"},
        {form->descriptionInput(), QAccessible::EditableText, "Enter Task Description(optional)"},
        {form->dateField(), QAccessible::Button, "pick date"},
        {form->timeField(), QAccessible::Button, "pick time"},
        {form->repeatEveryChoice(), QAccessible::SpinBox, "Repeat every"},
        {form->addButton(), QAccessible::Button, "add"},
        {form->saveButton(), QAccessible::Button, "save"},
        {form->cancelButton(), QAccessible::Button, "cancle"},
        {editor->taskList(), QAccessible::List, "Tasks"},
        {editor->saveButton(), QAccessible::Button, "save"},
        {editor->deleteButton(), QAccessible::Button, "delete"},
        {editor->closeButton(), QAccessible::Button, "close"},
    };
    for (const Expected& control : controls) {
        SCOPED_TRACE(control.name);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control.widget);
        // Stops the test before a missing interface is used by the two checks below.
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), control.role);
        EXPECT_EQ(accessible->text(QAccessible::Name), control.name);
    }
    // A choice is read by what it shows, and named by the label it is labelled by.
    const std::pair<QWidget*, const char*> choices[] = {{form->repeatChoice(), "Repeat"},
                                                        {form->remindChoice(), "Remind"},
                                                        {form->tagChoice(), "Tag"}};
    for (const auto& [choice, label] : choices) {
        SCOPED_TRACE(label);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(choice);
        EXPECT_EQ(accessible->role(), QAccessible::ComboBox);
        // Each relation is a pair of an interface and its kind, so first is the label itself.
        // Exactly one is expected, since a second label would make the name ambiguous.
        const auto labels = accessible->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels[0].first->text(QAccessible::Name), label);
    }
}

// Checks the tree that a screen reader walks, from the list to its entries to their parts, and
// then works the tasks through that tree alone. Each entry has four children, its status badge
// followed by three buttons.
TEST_F(TagEditorKeyboardTest, EachTaskEntryShowsItsBadgesAndButtonsToAssistiveTechnology) {
    const auto tag = makeTag("Work", {makeTask("2024-05-20 10:00"), makeTask("none", true)});
    tag->tasks[0] = withTitle(*tag->tasks[0], "Report");
    addTag(tag);
    TagEditor* editor = open(tag);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(editor->taskList());
    ASSERT_EQ(list->childCount(), 2);
    QAccessibleInterface* entry = list->child(0);
    EXPECT_EQ(entry->role(), QAccessible::ListItem);
    EXPECT_EQ(entry->text(QAccessible::Name), "Report, description: none");
    EXPECT_EQ(entry->parent(), list);
    EXPECT_EQ(list->indexOfChild(entry), 0);
    ASSERT_EQ(entry->childCount(), 4);
    struct Part {
        QAccessible::Role role;
        const char* name;
    };
    const Part parts[] = {{QAccessible::StaticText, "deadline :2024-05-20 10:00"},
                          {QAccessible::Button, "done?"},
                          {QAccessible::Button, "edit"},
                          {QAccessible::Button, "delete"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* part = entry->child(i);
        EXPECT_EQ(part->role(), parts[i].role);
        EXPECT_EQ(part->text(QAccessible::Name), parts[i].name);
        // The tree must agree in both directions, from part to entry and from entry to part, and
        // each part must lie inside its entry's rectangle.
        EXPECT_EQ(part->parent(), entry);
        EXPECT_EQ(entry->indexOfChild(part), i);
        EXPECT_TRUE(entry->rect().contains(part->rect()));
    }
    ASSERT_EQ(list->child(1)->childCount(), 4) << "a done task: its badge, reopen, edit, delete";
    EXPECT_EQ(list->child(1)->child(1)->text(QAccessible::Name), "reopen");

    entry->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    storetest::settle();
    EXPECT_TRUE(tag->tasks[0]->isDone);
    // The list is asked for afresh after the change, so that no entry or part fetched before it is
    // used again.
    list = QAccessible::queryAccessibleInterface(editor->taskList());
    // Child 0 is the badge, 1 reopen, 2 edit and 3 delete, so this deletes the second task and
    // leaves one.
    list->child(1)->child(3)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    storetest::settle();
    EXPECT_EQ(tag->tasks.size(), 1u);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(editor->taskList())->childCount(), 1);
}

// The two ways into the editor differ in what closing leaves behind: from a tag row a new home
// page is built, while from a notification the page beneath stays the same object.
TEST_F(TagEditorKeyboardTest, TheHomePageOpensTheEditorFromATagRowAndANotification) {
    // This one task serves both halves of the test: its tag fills row 0 of the tag list, and its
    // deadline gives the notifications box its single row.
    addTag(makeTag("Work", {makeTask("2024-05-13 09:00")}));
    navigator_.replace(homePage(), 0ms);
    storetest::settle();
    auto* home = qobject_cast<HomePage*>(navigator_.currentScreen());
    TagList* rows = home->tagsPanel()->list();

    QTest::mouseClick(rows, Qt::LeftButton, {}, rows->rowRect(0).center());
    TagEditor* editor = editorOnTop();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->state().tag, Boxes::getTags().getAt(0));
    EXPECT_EQ(editor->nameInput()->text(), "Work");
    QTest::mouseClick(editor->closeButton(), Qt::LeftButton);
    auto* fresh = qobject_cast<HomePage*>(navigator_.currentScreen());
    ASSERT_NE(fresh, nullptr);
    // The pages are compared before pending deletions are run, so the comparison does not rest on
    // the address of a page already freed.
    EXPECT_NE(fresh, home) << "a tag row's editor leaves a new home page";
    // Objects given to deleteLater wait for an event loop, which the test does not run, so their
    // deletion events are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    storetest::settle();

    // Taken from the new page, since the one the test began with has been replaced.
    NotificationList& notifications = fresh->notificationsBox()->list();
    ASSERT_EQ(notifications.rowCount(), 1);
    QTest::mouseClick(&notifications, Qt::LeftButton, {}, notifications.rowRect(0).center());
    editor = editorOnTop();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->state().tag, Boxes::getTags().getAt(0));
    QTest::mouseClick(editor->closeButton(), Qt::LeftButton);
    EXPECT_EQ(navigator_.currentScreen(), fresh) << "a notification's editor leaves the page";
}

}  // namespace
}  // namespace zephron
