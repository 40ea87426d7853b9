// The tag editor's task list on a tag of many tasks: only what comes into view is laid out, and
// an entry taking its real height as it comes into view never moves what the user sees.

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <string>

#include "editor_fixture.h"
#include "features/tags/ui/task_list.h"

namespace zephron {
namespace {

using editortest::EditorTest;

// Every seventh task has a title long enough to wrap over several lines.
std::shared_ptr<TagModel> manyTasks(int count) {
    std::vector<std::shared_ptr<TaskModel>> tasks;
    for (int i = 0; i < count; ++i) {
        std::string title = "Task " + std::to_string(i);
        if (i % 7 == 0) {
            for (int word = 0; word < 30; ++word) title += " with many words";
        }
        tasks.push_back(
            std::make_shared<TaskModel>(title, "none", "none", "2024-05-01 09:00:00.000", false));
    }
    return storetest::makeTag("many", std::move(tasks));
}

int laidOut(const TaskList& list) {
    int count = 0;
    for (int i = 0; i < list.entryCount(); ++i) count += list.isLaidOut(i) ? 1 : 0;
    return count;
}

// Where the entry lies in the column's view.
int topInView(const TagEditor& editor, int entry) {
    const TaskList& list = *editor.taskList();
    return list.mapTo(editor.column()->viewport(), list.entryRect(entry).topLeft()).y();
}

TEST_F(EditorTest, ATagOfManyTasksLaysOutOnlyWhatComesIntoView) {
    auto tag = manyTasks(3000);
    storetest::StoreTest::addTag(tag);
    TagEditor* editor = open(tag);
    ASSERT_NE(editor, nullptr);
    QCoreApplication::processEvents();
    const TaskList& list = *editor->taskList();
    ASSERT_EQ(list.entryCount(), 3000);
    EXPECT_TRUE(list.isLaidOut(0));
    EXPECT_LT(laidOut(list), 40) << "a column's height of entries, not all of them";

    QScrollBar* bar = editor->column()->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    QCoreApplication::processEvents();
    EXPECT_LT(laidOut(list), 80);
    const int middle = list.rowStartingAtOrAbove(bar->value());
    EXPECT_TRUE(list.isLaidOut(middle));
    EXPECT_TRUE(list.isLaidOut(middle + 1));
}

TEST_F(EditorTest, EntriesTakingTheirHeightAboveTheViewDoNotMoveWhatIsShown) {
    auto tag = manyTasks(3000);
    storetest::StoreTest::addTag(tag);
    TagEditor* editor = open(tag);
    ASSERT_NE(editor, nullptr);
    QCoreApplication::processEvents();
    TaskList& list = *editor->taskList();
    QScrollBar* bar = editor->column()->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    QCoreApplication::processEvents();

    // Scrolling up a little at a time brings entries not yet laid out in at the top: some of
    // them wrap, so they grow; the entry that was at the bottom stays where it was.
    for (int step = 0; step < 20; ++step) {
        SCOPED_TRACE(step);
        const int anchor = list.rowStartingAtOrAbove(
            list.mapFrom(editor->column()->viewport(), QPoint(0, 200)).y());
        const int before = topInView(*editor, anchor);
        bar->setValue(bar->value() - 60);
        QCoreApplication::processEvents();
        EXPECT_EQ(topInView(*editor, anchor), before + 60) << "moved by the scroll alone";
    }
}

TEST_F(EditorTest, AddingDoneAndDeletingOnATagOfManyTasksKeepWhatIsLaidOut) {
    auto tag = manyTasks(3000);
    storetest::StoreTest::addTag(tag);
    TagEditor* editor = open(tag);
    ASSERT_NE(editor, nullptr);
    QCoreApplication::processEvents();
    TaskList& list = *editor->taskList();
    const int before = laidOut(list);

    deleteTask(*tag, *tag->tasks[1]);
    markTaskDone(*tag, *tag->tasks[2]);
    storetest::settle();
    ASSERT_EQ(list.entryCount(), 2999);
    EXPECT_EQ(list.task(1), tag->tasks[1]);
    EXPECT_EQ(list.look(2).badgeText, "completed");
    EXPECT_LE(laidOut(list), before + 1);
    for (int i = 0; i < list.entryCount(); ++i) ASSERT_EQ(list.task(i), tag->tasks[i]) << i;
}

TEST_F(EditorTest, ATaskMarkedDoneKeepsItsEntryLaidOutWhereItWas) {
    auto tag = manyTasks(3000);
    for (auto& task : tag->tasks) {
        task = std::make_shared<TaskModel>(task->title, "2999-01-01 10:00", "none", task->createdAt,
                                           false);
    }
    tag->pendingCount = 3000;
    storetest::StoreTest::addTag(tag);
    TagEditor* editor = open(tag);
    ASSERT_NE(editor, nullptr);
    QCoreApplication::processEvents();
    TaskList& list = *editor->taskList();
    QScrollBar* bar = editor->column()->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    QCoreApplication::processEvents();
    // Task 0 wraps over several lines; it was laid out at the top and is out of view now.
    ASSERT_TRUE(list.isLaidOut(0));
    const QRect first = list.entryRect(0);
    const int laidOutBefore = laidOut(list);

    markTaskDone(*tag, *tag->tasks[0]);
    storetest::settle();
    ASSERT_TRUE(tag->tasks[0]->isDone);
    EXPECT_EQ(list.task(0), tag->tasks[0]);
    EXPECT_EQ(list.look(0).badgeText, "completed");
    EXPECT_TRUE(list.isLaidOut(0));
    EXPECT_EQ(list.entryRect(0), first) << "the entry keeps its height";
    EXPECT_EQ(laidOut(list), laidOutBefore);
}

}  // namespace
}  // namespace zephron
