// Find over the home page: Ctrl+F or the "find" link opens it, results follow every keystroke
// (case and accents ignored), the keyboard chooses and opens a result in the tag editor with its
// task marked, and Escape closes it.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "editor_fixture.h"
#include "features/home/ui/find_overlay.h"
#include "features/home/ui/find_results.h"
#include "features/home/ui/home.h"
#include "features/tags/data/models/task_model.h"
#include "features/tags/data/tag_operations.h"
#include "records/change_history.h"
#include "uikit/keyboard_button.h"
#include "uikit/one_line_input.h"
#include "wiring/screens.h"

namespace zephron {
namespace {

using namespace editortest;
using storetest::makeTag;

// The uid is the caller's choice so that a test can name the task it expects to see marked, such
// as "bread". The other fields are the same for each task.
std::shared_ptr<TaskModel> task(std::string title, std::string uid,
                                std::string description = "none") {
    return std::make_shared<TaskModel>(TaskModel::Fields{.title = std::move(title),
                                                         .deadline = "none",
                                                         .description = std::move(description),
                                                         .createdAt = "2024-05-01 09:00:00.000",
                                                         .uid = std::move(uid)});
}

// Each test gets a new fixture, with its own home page over two known tags, and drives find
// through the page, the overlay's field and its results.
class FindTest : public EditorTest {
  protected:
    // Overriding SetUp() replaces the base one, so it has to be called here, ahead of the tags and
    // the navigator.
    void SetUp() override {
        EditorTest::SetUp();
        // The tests count on this order: "Errands" is the tag at index 0 with the café task at its
        // index 1, and "CAFÉ ideas" is the tag at index 1. "parcel" stands only in a description,
        // so finding it shows that descriptions are searched.
        StoreTest::addTag(makeTag(
            "Errands", {task("Buy bread", "bread"), task("Coffee at the Café Müller", "coffee"),
                        task("Post office", "post", "send the parcel")}));
        StoreTest::addTag(makeTag("CAFÉ ideas", {task("New menu", "menu")}));
        navigator_.replace(homePage(), 0ms);
        storetest::settle();
        page_ = qobject_cast<HomePage*>(navigator_.currentScreen());
        // A fatal failure in SetUp() keeps the test body from running, so the tests use page_
        // without checking it.
        ASSERT_NE(page_, nullptr);
        page_->setFocus();
    }

    // Callers check the result before use, as shownResults() goes through the same overlay without
    // a check.
    FindOverlay* openByKey() {
        QTest::keyClick(page_, Qt::Key_F, Qt::ControlModifier);
        return page_->findOverlay();
    }
    // One pair of tag name and task title per result, in the order shown. A result that is the tag
    // itself has an empty title.
    std::vector<std::pair<std::string, std::string>> shownResults() const {
        std::vector<std::pair<std::string, std::string>> shown;
        for (const FoundItem& item : page_->findOverlay()->results()->items()) {
            shown.emplace_back(item.tag->tagName, item.task ? item.task->title : "");
        }
        return shown;
    }

    // Borrowed from navigator_, which shows the page.
    HomePage* page_ = nullptr;
};

TEST_F(FindTest, ResultsFollowTheTypedWordsWhateverTheirCaseAndAccents) {
    FindOverlay* find = openByKey();
    ASSERT_NE(find, nullptr);
    ASSERT_TRUE(find->isVisible());
    EXPECT_TRUE(find->field()->hasFocus());

    struct Typed {
        const char* text;
        std::vector<std::pair<std::string, std::string>> results;
        const char* count;
    };
    // A task is also found by its tag's name: "cafe" brings up "New menu" because its tag is "CAFÉ
    // ideas". Every word has to match, though not in one place: "errands bread" takes one word
    // from the tag and one from the title, and "cafe muller" leaves out the tag that has only the
    // first.
    const std::vector<Typed> typed{
        {"cafe",
         {{"Errands", "Coffee at the Café Müller"}, {"CAFÉ ideas", ""}, {"CAFÉ ideas", "New menu"}},
         "3 results"},
        {"cafe muller", {{"Errands", "Coffee at the Café Müller"}}, "1 result"},
        {"parcel", {{"Errands", "Post office"}}, "1 result"},
        {"errands bread", {{"Errands", "Buy bread"}}, "1 result"},
        {"dentist", {}, "0 results"},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text);
        // Clearing first makes each text a search of its own; otherwise "parcel" would be added to
        // the end of "cafe muller".
        find->field()->clear();
        QTest::keyClicks(find->field(), QString::fromUtf8(t.text));
        EXPECT_EQ(shownResults(), t.results);
        EXPECT_EQ(find->countLine()->text(), t.count);
        // The list carries the same count for assistive technology as the line shows on screen.
        EXPECT_EQ(find->results()->accessibleDescription(), t.count);
    }

    QTest::keyClick(find->field(), Qt::Key_Escape);
    EXPECT_FALSE(find->isVisible());
    EXPECT_EQ(navigator_.topDialog(), nullptr);
}

TEST_F(FindTest, TheResultsFollowChangesMadeWhileFindIsOpen) {
    FindOverlay* find = openByKey();
    ASSERT_NE(find, nullptr);
    // Types the text afresh, so each list read below comes from a search made after the latest
    // change, in the same open overlay.
    const auto search = [&] {
        find->field()->clear();
        QTest::keyClicks(find->field(), "cafe");
        return shownResults();
    };
    // The three are the café task in "Errands", the tag "CAFÉ ideas" and its task "New menu".
    ASSERT_EQ(search().size(), 3u);

    const ChangeContext context{.now = kNow};
    const auto errands = Boxes::getTags().getAt(0);
    deleteTask(*errands, *errands->tasks[1], context);
    storetest::settle();
    EXPECT_EQ(search(), (std::vector<std::pair<std::string, std::string>>{
                            {"CAFÉ ideas", ""}, {"CAFÉ ideas", "New menu"}}));
    // Only a task has been deleted so far, so "CAFÉ ideas" is still at index 1. Both remaining
    // results go with it.
    deleteTag(*Boxes::getTags().getAt(1), context);
    storetest::settle();
    EXPECT_EQ(search(), (std::vector<std::pair<std::string, std::string>>{}));
    EXPECT_EQ(find->countLine()->text(), "0 results");

    // One undo for each deletion, the latest first: the tag comes back, then the café task, which
    // makes three results again.
    changeHistory().undo();
    changeHistory().undo();
    storetest::settle();
    EXPECT_EQ(search().size(), 3u);
    EXPECT_EQ(find->countLine()->text(), "3 results");
}

TEST_F(FindTest, TabGoesBetweenTheFieldAndTheResultsAndEscapeThereClosesFind) {
    FindOverlay* find = openByKey();
    ASSERT_NE(find, nullptr);
    QTest::keyClick(find->field(), Qt::Key_Tab);
    EXPECT_TRUE(find->field()->hasFocus()) << "no results: the field is the one stop";
    // Any text with results will do: it makes the list a second stop for Tab.
    QTest::keyClicks(find->field(), "e");
    QTest::keyClick(find->field(), Qt::Key_Tab);
    EXPECT_TRUE(find->results()->hasFocus());
    QTest::keyClick(find->results(), Qt::Key_Tab);
    EXPECT_TRUE(find->field()->hasFocus()) << "Tab never reaches the page beneath";
    // With two stops, going back from the field wraps round to the results.
    QTest::keyClick(find->field(), Qt::Key_Backtab);
    EXPECT_TRUE(find->results()->hasFocus());
    QTest::keyClick(find->results(), Qt::Key_Escape);
    EXPECT_FALSE(find->isVisible());
}

TEST_F(FindTest, EnterOpensTheChosenResultWithItsTaskMarkedInTheTagEditor) {
    QTest::mouseClick(page_->findLink(), Qt::LeftButton);
    FindOverlay* find = page_->findOverlay();
    ASSERT_NE(find, nullptr);
    ASSERT_TRUE(find->isVisible());
    // "e" is in every name and title: the tag "Errands" comes first, then its tasks.
    QTest::keyClicks(find->field(), "e");
    // The keys go to the field, which keeps the focus, while the current row moves in the list.
    // Two presses end on row 1, the first task below its tag.
    QTest::keyClick(find->field(), Qt::Key_Down);
    QTest::keyClick(find->field(), Qt::Key_Down);
    ASSERT_EQ(find->results()->currentRow(), 1);
    ASSERT_EQ(shownResults()[1].second, "Buy bread");
    QTest::keyClick(find->field(), Qt::Key_Return);

    EXPECT_FALSE(find->isVisible());
    TagEditor* editor = editorOnTop();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->state().tag->tagName, "Errands");
    // The mark may come some time after the editor is on top, so this waits for it instead of
    // reading it once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->taskList()->markedTask() == "bread"; }));
    // The task was row 1 among the results, where its tag took row 0, but it is entry 0 in the
    // editor, which lists tasks alone.
    EXPECT_EQ(editor->taskList()->currentEntry(), 0);
    EXPECT_TRUE(editor->taskList()->hasFocus());
    EXPECT_EQ(editor->taskList()->currentAction(), std::nullopt)
        << "a key still held presses no badge";
}

TEST_F(FindTest, ATaskFarDownItsTagIsScrolledIntoView) {
    std::vector<std::shared_ptr<TaskModel>> tasks;
    // Forty tasks at indices 0 to 39 put the needle at index 40, far enough down that the list has
    // to scroll.
    for (int i = 0; i < 40; ++i) {
        tasks.push_back(task("Task " + std::to_string(i), "task-" + std::to_string(i)));
    }
    tasks.push_back(task("Find the needle", "needle"));
    StoreTest::addTag(makeTag("Haystack", std::move(tasks)));
    FindOverlay* find = openByKey();
    ASSERT_NE(find, nullptr);
    QTest::keyClicks(find->field(), "needle");
    ASSERT_EQ(shownResults(),
              (std::vector<std::pair<std::string, std::string>>{{"Haystack", "Find the needle"}}));
    QTest::keyClick(find->field(), Qt::Key_Return);

    TagEditor* editor = editorOnTop();
    ASSERT_NE(editor, nullptr);
    TaskList* list = editor->taskList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->markedTask() == "needle"; }));
    EXPECT_EQ(list->currentEntry(), 40);
    const QRect entry = list->entryRect(40);
    // visibleRegion() is clipped by the widgets around the list, so cutting it with the entry
    // gives back the whole entry only if no edge of it is scrolled out of view.
    EXPECT_EQ(list->visibleRegion().intersected(entry).boundingRect(), entry)
        << "the whole entry is in view";
}

}  // namespace
}  // namespace zephron
