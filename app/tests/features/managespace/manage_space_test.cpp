/*
 * Drives the screen that lists tags and quotes side by side with real clicks, keys and resizes,
 * and checks what it shows, paints and stores. A test usually puts records into the boxes first,
 * then calls show(), which places a fresh screen on the navigator and remembers it in screen_. The
 * other helpers read through screen_, so they work only after show() has succeeded. Edits go
 * through the dialogs on top of the navigator, and the lists are read again once the store has
 * settled. Counts of list rebuilds tell whether a list reacted to a change that did not concern
 * it.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "constants.h"
#include "editor_fixture.h"
#include "features/home/ui/home.h"
#include "features/managespace/ui/back_icon.h"
#include "features/managespace/ui/backups_icon.h"
#include "features/managespace/ui/manage_column.h"
#include "features/managespace/ui/managespace.h"
#include "features/managespace/ui/tile.h"
#include "features/tags/ui/tag_editor.h"
#include "text_styles.h"
#include "uikit/dialog_button.h"
#include "uikit/dialog_text_field.h"
#include "uikit/field_dialog.h"
#include "uikit/title_strip.h"
#include "widget_image.h"
#include "wiring/screens.h"

namespace zephron {
namespace {

using namespace editortest;
using storetest::makeTag;

// The default time lies before 2024-05-13 14:30:00, the time the tests expect on a quote saved
// through the dialog, so a kept time and a renewed one can be told apart.
std::shared_ptr<QuotesModel> makeQuote(std::string text,
                                       std::string editedAt = "2024-05-02 10:00:00.000") {
    return std::make_shared<QuotesModel>(std::move(text), "assets/alien3.png", std::move(editedAt));
}

// Holds the screen under test between the helpers; each test starts without one and calls show()
// when its records are in place.
class ManageSpaceTest : public EditorTest {
  protected:
    // The window gets its size before the screen is put in, and the 0ms transition leaves no old
    // screen to wait for. The result is null if the current screen is of another type, which is
    // why the tests assert on it before they use tags() or quotes().
    ManageSpacce* show(QSize window = {1920, 1080}) {
        navigator_.resize(window);
        navigator_.replace(manageSpaceScreen(), 0ms);
        screen_ = qobject_cast<ManageSpacce*>(navigator_.currentScreen());
        return screen_;
    }
    // A test may end with another window size, such as 1000 × 800, so the usual size is put back
    // while the base fixture is still up.
    void TearDown() override {
        navigator_.resize(1920, 1080);
        EditorTest::TearDown();
    }
    // Both list helpers dereference screen_ unchecked, so show() must have succeeded before either
    // is called.
    RecordList* tags() const { return screen_->tagsColumn()->list(); }
    RecordList* quotes() const { return screen_->quotesColumn()->list(); }
    // Waits for the write itself and then lets the store settle, so that calls in a row add quotes
    // in a fixed order; the tests rely on that order for row numbers.
    static void addQuote(std::shared_ptr<QuotesModel> quote) {
        waitOnEventLoop(Boxes::getQuotes().add(std::move(quote)));
        storetest::settle();
    }
    // The rows are areas painted by one list widget, not widgets of their own, so the click is
    // aimed at the centre of the row's rectangle in the list's coordinates. The row must exist.
    void clickRow(RecordList* list, int row) {
        QTest::mouseClick(list, Qt::LeftButton, {}, list->rowRect(row).center());
        storetest::settle();
    }
    // Null when no dialog is on top, and also when the one on top holds something else, such as
    // the tag editor. Callers fetch it anew after each opening, since every opening brings another
    // dialog.
    FieldDialog* quoteDialogOnTop() const {
        auto* frame = qobject_cast<DialogFrame*>(navigator_.topDialog());
        return frame ? qobject_cast<FieldDialog*>(frame->content()) : nullptr;
    }

    // Turns null if the screen is destroyed, so comparing it with the navigator's current screen
    // at the end of a test cannot match a dead one.
    QPointer<ManageSpacce> screen_;
};

TEST_F(ManageSpaceTest, EmptyBoxesShowTheHeadingsAddTilesAndTheDivider) {
    ASSERT_NE(show(), nullptr);
    EXPECT_EQ(screen_->tagsColumn()->heading()->text(), "All Tags");
    EXPECT_EQ(screen_->tagsColumn()->heading()->font().pixelSize(), 18);
    EXPECT_EQ(screen_->quotesColumn()->heading()->text(), "All Quotes");
    EXPECT_EQ(screen_->quotesColumn()->heading()->font().pixelSize(), 20);
    EXPECT_EQ(screen_->tagsColumn()->addTile()->text(), "add new tag");
    EXPECT_EQ(screen_->quotesColumn()->addTile()->text(), "add new quote");
    EXPECT_EQ(tags()->rowCount(), 0);
    EXPECT_EQ(quotes()->rowCount(), 0);

    // Columns 500 wide at the edges, H − 200 high, centred on the divider, which is 5 wide,
    // H − 100 high and bright green, halfway between them.
    EXPECT_EQ(screen_->divider(), QRect(957, 70, 5, 980));
    // Worked for a 1080 high window: the columns are 1080 − 200 = 880 high and start at 120, so
    // their middle is 120 + 440 = 560. The divider's middle is the same, 70 + 980 / 2 = 560. The
    // right column starts at 1920 − 500 = 1420.
    EXPECT_EQ(screen_->tagsColumn()->geometry(), QRect(0, 120, 500, 880));
    EXPECT_EQ(screen_->quotesColumn()->geometry(), QRect(1420, 120, 500, 880));
    const QImage image = paintedAlone(screen_);
    EXPECT_EQ(image.pixelColor(screen_->divider().center()), bright_green);
    EXPECT_EQ(screen_->backIcon()->geometry(), QRect(30, 5, 35, 35));
    EXPECT_EQ(screen_->titleStrip()->geometry(), QRect(0, 0, 1920, 70));
}

TEST_F(ManageSpaceTest, TheTitleEndsAboveTheStripsLine) {
    ASSERT_NE(show(), nullptr);
    // Only the title is painted, so a pixel that is not transparent belongs to its letters.
    const QImage image = paintedAlone(screen_->title());
    int lowest = -1;
    // Rows are visited from top to bottom and each inked one overwrites the value, which leaves
    // the last row with ink in it.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).alpha() > 0) lowest = y;
        }
    }
    // Without any ink the value stays −1 and the comparison below would pass without having tested
    // anything.
    ASSERT_GE(lowest, 0);
    // The row found is relative to the title label, so it is mapped to the screen before it is
    // compared with the line's position.
    EXPECT_LT(screen_->title()->mapTo(screen_, QPoint(0, lowest)).y(), TitleStrip::kLineTop)
        << "the descenders of \"Manage Space\" cross the line";
}

// The widths 1084 and 1085 lie on either side of the limit, so a change from "above" to "at least"
// fails here.
TEST_F(ManageSpaceTest, TheTitleShowsOnlyAbove1084) {
    for (const auto& [width, title] :
         {std::pair{1084, ""}, std::pair{1085, "Manage Space"}, std::pair{1920, "Manage Space"}}) {
        SCOPED_TRACE(width);
        ASSERT_NE(show({width, 800}), nullptr);
        EXPECT_EQ(screen_->title()->text(), title);
        // The divider depends on the height alone: 800 − 100 = 700 at each of the three widths.
        EXPECT_EQ(screen_->divider().height(), 700);
    }
    // It follows the window without a new screen.
    navigator_.resize(1000, 800);
    EXPECT_EQ(screen_->title()->text(), "");
    EXPECT_EQ(screen_->title()->font().pixelSize(), 36);
}

TEST_F(ManageSpaceTest, EntriesShowTextAndTheFirst19CharactersOfTheTimeInKeyOrder) {
    addTag(makeTag("Work"));
    addTag(
        makeTag("A tag with a name far too long to fit into the three hundred and fifty "
                "pixels of its box"));
    // The line break has to come out as a space in the one-line row, and the time carries six
    // decimals that must be cut: "2024-05-02 10:00:00" is exactly 19 characters.
    addQuote(makeQuote("Two\nlines", "2024-05-02 10:00:00.123456"));
    ASSERT_NE(show(), nullptr);
    ASSERT_EQ(tags()->rowCount(), 2);
    EXPECT_EQ(tags()->row(0).text, "Work");
    EXPECT_EQ(tags()->row(0).time, "2024-05-01 09:00:00");
    EXPECT_EQ(tags()->shownText(0), "Work");
    EXPECT_TRUE(tags()->shownText(1).endsWith(QChar(0x2026))) << "cut with an ellipsis";
    // The shortened text is measured in the font the row is expected to use, so the ellipsis
    // itself has to fit into the 350 pixels too.
    EXPECT_LE(QFontMetrics(textFont(TextFamily::Amiko, 15)).horizontalAdvance(tags()->shownText(1)),
              350);
    ASSERT_EQ(quotes()->rowCount(), 1);
    EXPECT_EQ(quotes()->row(0).text, "Two lines");
    EXPECT_EQ(quotes()->row(0).time, "2024-05-02 10:00:00");

    // Tiles of 500 × 30 whose outline shows only along the bottom edge.
    EXPECT_EQ(tags()->rowRect(1).size(), kTileSize);
    const QImage image = paintedAlone(tags());
    const QRect tile = tags()->rowRect(0);
    // A pixel on the top edge must be fully transparent while one on the bottom edge has ink;
    // together they show that only the lower line of the outline is visible.
    EXPECT_EQ(image.pixelColor(tile.right() - 2, tile.top()).alpha(), 0) << "no top edge";
    EXPECT_GT(image.pixelColor(tile.left() + 40, tile.bottom()).alpha(), 0);

    // The list is a single widget, yet a screen reader must find one child for each row, named by
    // the row's text and time with a space between them.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(tags());
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), "Tags");
    ASSERT_EQ(list->childCount(), 2);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), "Work 2024-05-01 09:00:00");
}

TEST_F(ManageSpaceTest, ATilesTimeStandsClearOfItsLineAndItsTextRunsInItsOwnDirection) {
    addTag(makeTag("Work"));
    // The first letter with a direction decides how the text runs, so this name is laid out from
    // the right although it ends in Latin letters.
    addTag(makeTag("\u05E9\u05DC\u05D5\u05DD abc"));  // starts right to left
    ASSERT_NE(show(), nullptr);
    const QImage image = paintedAlone(tags());
    // Whether row `y` holds ink between `left` and `right`.
    const auto inkIn = [&](int y, int left, int right) {
        for (int x = left; x <= right; ++x) {
            if (image.pixelColor(x, y).alpha() > 0) return true;
        }
        return false;
    };
    const QRect tile = tags()->rowRect(0);
    // The search for ink is limited to the columns the time text covers, measured in its own font
    // size, so that ink elsewhere in the tile does not count.
    const int timeLeft = tile.left() + kTileIndent;
    const int timeRight =
        timeLeft + QFontMetrics(textFont(TextFamily::Amiko, RecordList::kTimeSize))
                       .horizontalAdvance(tags()->row(0).time);
    // From the bottom up, past the tile's line: an empty row before the time text's ink.
    int y = tile.bottom();
    while (y > tile.top() && inkIn(y, timeLeft, timeRight)) --y;
    // The loop stops at the first empty row, so the difference is the number of inked rows at the
    // bottom. A line one pixel thick gives 1; 0 would mean no line. If the time touched the line,
    // the loop would run on through the digits and give more than 2.
    EXPECT_GE(tile.bottom() - y, 1) << "the line";
    EXPECT_LE(tile.bottom() - y, 2) << "the time text runs into the line";

    // Left to right at the start of its box, right to left at its end.
    const QRect ltr(tile.left() + kTileIndent, tile.top(), RecordList::kTextBox.width(),
                    RecordList::kTextBox.height());
    // The second row's text box is the first one moved down by the distance between the tops of
    // the two rows.
    const QRect rtl = ltr.translated(0, tags()->rowRect(1).top() - tile.top());
    // Collects the columns of a box that hold ink, from left to right, so the front of the result
    // is the leftmost inked column and the back the rightmost.
    const auto inkColumns = [&](const QRect& box) {
        std::vector<int> columns;
        for (int x = box.left(); x <= box.right(); ++x) {
            for (int row = box.top(); row <= box.bottom(); ++row) {
                if (image.pixelColor(x, row).alpha() > 0) {
                    columns.push_back(x);
                    break;
                }
            }
        }
        return columns;
    };
    const std::vector<int> ltrInk = inkColumns(ltr);
    const std::vector<int> rtlInk = inkColumns(rtl);
    // front() and back() below need at least one column; an empty result has to stop the test
    // here.
    ASSERT_FALSE(ltrInk.empty());
    ASSERT_FALSE(rtlInk.empty());
    EXPECT_LT(ltrInk.front() - ltr.left(), 4);
    EXPECT_LT(rtl.right() - rtlInk.back(), 4);
}

TEST_F(ManageSpaceTest, EachListFollowsItsBoxWhileTheScreenStays) {
    // The pointer is kept because the same object is renamed, saved and deleted further down,
    // after it has been added to the box.
    auto gym = makeTag("Gym");
    addTag(gym);
    ASSERT_NE(show(), nullptr);
    // Taken before the tags change, so an unwanted rebuild of the other list shows up as a higher
    // count.
    const std::uint64_t quoteBuilds = quotes()->builds();

    addTag(makeTag("Chores"));
    ASSERT_EQ(tags()->rowCount(), 2);
    EXPECT_EQ(tags()->row(1).text, "Chores");
    EXPECT_EQ(quotes()->builds(), quoteBuilds) << "the quotes list does not follow the tags";

    // A renamed tag keeps its place and its time.
    gym->tagName = "Gym and pool";
    waitOnEventLoop(gym->save());
    // The list is read only after the store has settled, since it follows the box through events
    // and not within the call to save().
    storetest::settle();
    EXPECT_EQ(tags()->row(0).text, "Gym and pool");
    EXPECT_EQ(tags()->row(0).time, "2024-05-01 09:00:00");

    waitOnEventLoop(gym->deleteFromBox());
    storetest::settle();
    ASSERT_EQ(tags()->rowCount(), 1);
    EXPECT_EQ(tags()->row(0).text, "Chores");
    EXPECT_EQ(navigator_.currentScreen(), screen_.data());
}

TEST_F(ManageSpaceTest, QuotesAreAddedEditedAndDeletedThroughTheEditorOverTheScreen) {
    addQuote(makeQuote("first"));
    addQuote(makeQuote("second"));
    ASSERT_NE(show(), nullptr);

    QTest::mouseClick(screen_->quotesColumn()->addTile(), Qt::LeftButton);
    // The click opens the dialog at once, so it can be fetched without waiting; saving and
    // deleting, in contrast, are followed by settle() before the rows are read.
    FieldDialog* dialog = quoteDialogOnTop();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title()->text(), "Write Your Quote");
    QTest::keyClicks(dialog->field()->editor(), "third");
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    storetest::settle();
    ASSERT_EQ(quotes()->rowCount(), 3);
    EXPECT_EQ(quotes()->row(2).text, "third");
    EXPECT_EQ(quotes()->row(2).time, "2024-05-13 14:30:00");

    // Editing the first keeps its place; its time changes because its text did.
    clickRow(quotes(), 0);
    dialog = quoteDialogOnTop();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title()->text(), "Edit Your Quote");
    auto* edit = qobject_cast<QPlainTextEdit*>(dialog->field()->editor());
    // Selecting everything first makes the typed text replace the old one instead of being added
    // to it.
    edit->selectAll();
    QTest::keyClicks(edit, "first, changed");
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    storetest::settle();
    EXPECT_EQ(quotes()->row(0).text, "first, changed");
    EXPECT_EQ(quotes()->row(0).time, "2024-05-13 14:30:00");
    // The neighbouring quote keeps its old time, so the save touched only the edited record.
    EXPECT_EQ(quotes()->row(1).time, "2024-05-02 10:00:00");

    clickRow(quotes(), 1);
    dialog = quoteDialogOnTop();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
    storetest::settle();
    ASSERT_EQ(quotes()->rowCount(), 2);
    // With "second" deleted, "third" moves up from row 2 to row 1.
    EXPECT_EQ(quotes()->row(1).text, "third");
    EXPECT_EQ(navigator_.currentScreen(), screen_.data());
}

TEST_F(ManageSpaceTest, TagTilesOpenTheTagEditorForANewTagOrTheTagClicked) {
    addTag(makeTag("Work"));
    addTag(makeTag("Home"));
    ASSERT_NE(show(), nullptr);
    clickRow(tags(), 1);
    TagEditor* editor = editorOnTop();
    ASSERT_NE(editor, nullptr);
    // Compares pointers: the editor must work on the very object held in the box, not on another
    // tag with the same name.
    EXPECT_EQ(editor->state().tag, Boxes::getTags().getAt(1));
    navigator_.dismissTopDialog();
    // The dismissed editor is really deleted before the next one is opened, so editorOnTop()
    // cannot refer to the old one.
    runDeferredDeletes();

    QTest::mouseClick(screen_->tagsColumn()->addTile(), Qt::LeftButton);
    editor = editorOnTop();
    ASSERT_NE(editor, nullptr);
    // A null tag in the editor's state means that saving will create a new one.
    EXPECT_EQ(editor->state().tag, nullptr);
    QTest::keyClicks(editor->nameInput(), "Garden");
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    storetest::settle();
    ASSERT_EQ(tags()->rowCount(), 3);
    EXPECT_EQ(tags()->row(2).text, "Garden");
    EXPECT_EQ(navigator_.currentScreen(), screen_.data()) << "no page replaces the screen";
}

TEST_F(ManageSpaceTest, TheKeyboardReachesTheIconsTilesAndEntriesInReadingOrder) {
    addQuote(makeQuote("only quote"));
    ASSERT_NE(show(), nullptr);
    // Gives the Tab presses a known start, so the first one lands on the first stop of the screen.
    screen_->setFocus();
    std::vector<QWidget*> reached;
    for (int i = 0; i < 8; ++i) {
        // Each key goes to whichever widget has the focus at that moment. Eight presses cover two
        // icons, three window buttons, two add tiles and one list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.push_back(QApplication::focusWidget());
    }
    WindowButtons* windowButtons = screen_->titleStrip()->windowButtons();
    const std::vector<QWidget*> expected = {screen_->backIcon(),
                                            screen_->backupsIcon(),
                                            windowButtons->button(WindowButtonKind::Minimise),
                                            windowButtons->button(WindowButtonKind::Maximise),
                                            windowButtons->button(WindowButtonKind::Close),
                                            screen_->tagsColumn()->addTile(),
                                            screen_->quotesColumn()->addTile(),
                                            quotes()};
    EXPECT_EQ(reached, expected) << "the empty list of tags is no stop";

    // An entry is chosen with the arrows and opened with Enter.
    QTest::keyClick(quotes(), Qt::Key_Down);
    QTest::keyClick(quotes(), Qt::Key_Return);
    FieldDialog* dialog = quoteDialogOnTop();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->field()->text(), "only quote");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    storetest::settle();

    // A tile with Space.
    screen_->quotesColumn()->addTile()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(screen_->quotesColumn()->addTile(), Qt::Key_Space);
    ASSERT_NE(quoteDialogOnTop(), nullptr);
    EXPECT_EQ(quoteDialogOnTop()->title()->text(), "Write Your Quote");

    // The casts give both controls one common type, which the braced list needs.
    for (QWidget* control : {static_cast<QWidget*>(screen_->backIcon()),
                             static_cast<QWidget*>(screen_->tagsColumn()->addTile())}) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        EXPECT_EQ(accessible->role(), QAccessible::Button);
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(screen_->backIcon())->text(QAccessible::Name),
              "Back");
}

TEST_F(ManageSpaceTest, AThousandEntriesScrollWithoutBeingShownAnew) {
    auto box = Boxes::getQuotes();
    // The writes are queued without waiting for each; the single flush() afterwards waits for the
    // whole batch.
    for (int i = 0; i < 1000; ++i) box.add(makeQuote("quote " + std::to_string(i)));
    waitOnEventLoop(zorv::Zorv().flush());
    storetest::settle();
    ASSERT_NE(show(), nullptr);
    QCoreApplication::processEvents();
    ASSERT_EQ(quotes()->rowCount(), 1000);
    // Read after the first showing has been processed, so only rebuilds caused by scrolling would
    // raise it.
    const std::uint64_t builds = quotes()->builds();
    QScrollBar* bar = screen_->quotesColumn()->scrollArea()->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    for (int step = 0; step < 10; ++step) {
        // QScrollBar clamps the value to its range, so a step past the end does no harm. Events
        // are processed after each step so that the list gets the chance to repaint.
        bar->setValue(bar->value() + bar->pageStep());
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(quotes()->builds(), builds);

    // The keyboard moves the list into view row by row.
    bar->setValue(0);
    quotes()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(quotes(), Qt::Key_End);
    EXPECT_EQ(quotes()->currentRow(), 999);
    const QWidget* viewport = screen_->quotesColumn()->scrollArea()->viewport();
    // The row's top is expressed in the viewport's coordinates, where 0 is the first visible
    // pixel. The two checks below then require the whole row, top and bottom, to be in view.
    const int lastRowTop = quotes()->mapTo(viewport, quotes()->rowRect(999).topLeft()).y();
    EXPECT_GE(lastRowTop, 0);
    EXPECT_LE(lastRowTop + kTileSize.height(), viewport->height());
}

}  // namespace
}  // namespace zephron
