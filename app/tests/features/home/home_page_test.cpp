/*
 * Checks what the home page shows and the calculations behind it. The HomePageTest cases fill the
 * box through the fixture where they need tags, show a page, drive it with the pointer, keys,
 * resizes or box changes, and then read back what its rows and state report. The plain TEST cases
 * at the end need no page and pass made-up windows and tags straight to the metrics, geometry,
 * state and progress code. In the page cases a direct save, a deletion or a resize is followed by
 * settle() before the widgets are read, so that the page has caught up.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "constants.h"
#include "features/home/ui/home.h"
#include "features/home/ui/notifications_box.h"
#include "features/home/ui/tag_list.h"
#include "features/home/ui/tags_panel.h"
#include "home_page_fixture.h"
#include "plain_text.h"
#include "uikit/fading_text.h"
#include "uikit/text_link.h"

namespace zephron {
namespace {

using namespace std::chrono;
using storetest::makeTag;
using storetest::makeTask;

using hometest::HomePageTest;

// No tag is added and no username is set, so this pins the defaults: the link stands in for the
// missing rows, and the greeting falls back to USERNAME.
TEST_F(HomePageTest, AnEmptyBoxOffersTheManageSpaceLinkAndNoNotifications) {
    const auto page = showPage();
    EXPECT_EQ(page->tagsPanel()->list()->rowCount(), 0);
    EXPECT_TRUE(page->tagsPanel()->manageSpaceLink()->isVisible());
    EXPECT_EQ(page->tagsPanel()->manageSpaceLink()->text(), "Go to manage space");
    EXPECT_EQ(page->notificationsBox()->list().rowCount(), 0);
    EXPECT_EQ(page->greeting()->text(), "ZEPHRON - WELCOME USERNAME");
    // With no tags there is nothing to remind of, and the optional stays unset instead of holding
    // an empty list.
    EXPECT_FALSE(page->state()._reminderTasks.has_value());
}

// The list pointer is taken once, before any tag exists, so the same widget has to follow
// additions, a rename and a deletion. The link to manage space goes away as soon as there are
// rows.
TEST_F(HomePageTest, FollowsEveryChangeOfTheTagsBox) {
    const auto page = showPage();
    const TagList* rows = page->tagsPanel()->list();
    auto work = makeTag("Work");
    addTag(work);
    addTag(makeTag("Home"));
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->look(0).name, "Work");
    EXPECT_EQ(rows->look(1).name, "Home");
    EXPECT_FALSE(page->tagsPanel()->manageSpaceLink()->isVisible());

    // A tag changed in place and saved is shown changed.
    work->tagName = "Office";
    // Writing to the model's field alone is not what is tested here: the save is waited for first,
    // then settle() gives the page its turn to react before the row is read.
    waitOnEventLoop(work->save());
    storetest::settle();
    EXPECT_EQ(rows->look(0).name, "Office");

    // Deleting row 0 moves the remaining tag up, so "Home" is now expected at index 0 instead of
    // 1.
    waitOnEventLoop(work->deleteFromBox());
    storetest::settle();
    ASSERT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(rows->look(0).name, "Home");
}

// The turn direction comes from comparing the entered row with the last entered one: 3 to 1 is
// anticlockwise, while a first entry or the same row again is clockwise. Each entry changes the
// serial, which is how two turns in the same direction are told apart.
TEST_F(HomePageTest, HoverHighlightsTheRowAndTurnsTheDialByDirection) {
    for (const char* name : {"a", "b", "c", "d", "e"}) addTag(makeTag(name));
    const auto page = showPage();
    TagList* rows = page->tagsPanel()->list();
    // This is a reference to the live state, so later reads see the page's current values.
    // Anything to be compared across a step has to be copied, as onThree, afterLeaving and entered
    // are.
    const auto& state = page->state();
    EXPECT_FALSE(state._dial.turn);
    EXPECT_EQ(rows->look(3).textColour, green);
    EXPECT_EQ(rows->look(3).textWeight, 500);

    pointAt(rows, 3);
    EXPECT_EQ(state._hoveredIndex, 3);
    EXPECT_TRUE(rows->look(3).hovered);
    EXPECT_EQ(rows->look(3).textColour, bright_green);
    EXPECT_EQ(rows->look(3).textWeight, 800);
    EXPECT_TRUE(state._dial.turn);
    EXPECT_TRUE(state._dial.clockwise);
    const std::uint64_t onThree = state._dial.serial;

    // Straight from row 3 to row 1: up the list.
    pointAt(rows, 1);
    EXPECT_EQ(state._hoveredIndex, 1);
    EXPECT_FALSE(state._dial.clockwise);
    EXPECT_NE(state._dial.serial, onThree);
    EXPECT_FALSE(rows->look(3).hovered);
    EXPECT_EQ(rows->look(3).textColour, green);
    EXPECT_TRUE(rows->look(1).hovered);

    leave(rows);
    EXPECT_FALSE(state._hoveredIndex.has_value());
    EXPECT_FALSE(rows->look(1).hovered);
    // Leaving clears the hovered row but keeps the last description, so clockwise is still false
    // from the move from row 3 to row 1.
    const DialDescription afterLeaving = state._dial;
    EXPECT_FALSE(afterLeaving.clockwise) << "leaving does not turn the dial";

    // The last entered row outlives the leave. Row 1 is compared with row 1, and a tie counts as
    // clockwise, so the direction flips although the row is the same.
    pointAt(rows, 1);
    EXPECT_TRUE(state._dial.clockwise) << "the same row again counts as clockwise";
    EXPECT_NE(state._dial.serial, afterLeaving.serial) << "each entry is a new turn";
    EXPECT_EQ(state._lastEnteredIndex, 1);

    // Moving within the row, and rebuilds caused by the box, keep the same description.
    const DialDescription entered = state._dial;
    pointAt(rows, 1);
    addTag(makeTag("f"));
    EXPECT_EQ(state._dial.serial, entered.serial);
    EXPECT_EQ(state._hoveredIndex, 1);
}

// The clock stands at 2024-05-13 14:30. Of the eight tasks four are listed: tomorrow's, the two
// without a deadline and the one whose deadline is not a date are left out. The order is that of
// tags and their tasks, not of time, so 18:00 comes before 14:30.
TEST_F(HomePageTest, NotificationsListDeadlinesDueTodayOrExpiredInBoxOrder) {
    addTag(makeTag("first", {makeTask("2024-05-13 18:00"),  // later today
                             makeTask("2024-05-13 14:30"),  // exactly now: not yet passed
                             makeTask("2024-05-14 09:00"),  // tomorrow
                             makeTask("none")}));
    addTag(makeTag("second", {makeTask("2024-05-13 14:29"),  // earlier today
                              makeTask("2024-05-10 08:00"),  // days ago
                              makeTask("none", true), makeTask("not a deadline")}));
    const auto page = showPage();
    const NotificationList& list = page->notificationsBox()->list();

    struct Expected {
        NotificationKind kind;
        const char* label;
        const char* deadlineText;
    };
    // An entry due today shows only its time, while an expired one keeps its date even when it
    // expired today, as 14:29 does. The 14:30 entry equals the current time and still counts as
    // due.
    const Expected expected[] = {
        {NotificationKind::DueToday, "dealine today", "18:00"},
        {NotificationKind::DueToday, "dealine today", "14:30"},
        {NotificationKind::Expired, "task expired", "2024-05-13 14:29"},
        {NotificationKind::Expired, "task expired", "2024-05-10 08:00"},
    };
    // This has to stop the test on a mismatch, since the loop below uses the list's own count to
    // index into expected.
    ASSERT_EQ(list.rowCount(), int(std::size(expected)));
    for (int i = 0; i < list.rowCount(); ++i) {
        SCOPED_TRACE(i);
        const NotificationLook shown = list.look(i);
        EXPECT_EQ(shown.kind, expected[i].kind);
        EXPECT_EQ(shown.label, expected[i].label);
        EXPECT_EQ(shown.deadlineText, expected[i].deadlineText);
        EXPECT_EQ(shown.colour, expected[i].kind == NotificationKind::DueToday ? orange : red);
    }
}

// The two widths sit on either side of the limit: 1085 names the user, 1084 does not. The same
// page is resized, so the greeting must change on a resize and not only when the page is built.
TEST_F(HomePageTest, GreetingNamesTheUserOnlyOnWindowsWiderThan1084) {
    setUsername("Gwen");
    const auto page = showPage({1085, 800});
    EXPECT_EQ(plain(page->greeting()->text()), "ZEPHRON - WELCOME Gwen");
    page->resize(1084, 800);
    storetest::settle();
    // The short greeting keeps its trailing space, and the comparison is exact.
    EXPECT_EQ(page->greeting()->text(), "ZEPHRON ");
}

// Width 1167 is the narrowest that shows deadlines. One pixel less empties the deadline text of
// both kinds of entry, but the rows and their labels stay.
TEST_F(HomePageTest, NotificationsShowTheDeadlineFromWidth1167) {
    addTag(makeTag("t", {makeTask("2024-05-13 18:00"), makeTask("2024-05-12 09:00")}));
    const auto page = showPage({1167, 800});
    const NotificationList& list = page->notificationsBox()->list();
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.look(0).deadlineText, "18:00");
    EXPECT_EQ(list.look(1).deadlineText, "2024-05-12 09:00");
    page->resize(1166, 800);
    storetest::settle();
    EXPECT_EQ(list.look(0).deadlineText, "");
    EXPECT_EQ(list.look(1).deadlineText, "");
    EXPECT_EQ(list.look(0).label, "dealine today");
}

TEST_F(HomePageTest, AssistiveTechnologySeesOneRowPerTagWithItsNameStateAndPressAction) {
    // The line break in the second name checks that the accessible name is flattened to one line,
    // with a space in its place.
    for (const char* name : {"Work", "Home\nand garden", "Gym"}) addTag(makeTag(name));
    const auto page = showPage();
    TagList* rows = page->tagsPanel()->list();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(rows);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 3);
    QAccessibleInterface* second = list->child(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->role(), QAccessible::ListItem);
    EXPECT_EQ(second->text(QAccessible::Name), "Home and garden") << "one line, as shown";
    EXPECT_EQ(second->parent(), list);
    EXPECT_EQ(list->indexOfChild(second), 1);
    // Accessible rectangles are in screen coordinates, whereas rowRect() is relative to the list,
    // hence the mapping.
    EXPECT_EQ(second->rect().topLeft(), rows->mapToGlobal(rows->rowRect(1).topLeft()));
    EXPECT_FALSE(second->state().selected);

    pointAt(rows, 1);
    EXPECT_TRUE(list->child(1)->state().selected) << "the hovered row stands out";
    EXPECT_TRUE(list->child(1)->state().hotTracked);

    // The spy collects emissions from both the accessible action and the mouse click below, so the
    // click is the second entry, at index 1. The signal's first argument is the row: 2 for the
    // action, 0 for the click.
    QSignalSpy pressed(rows, &TagList::rowPressed);
    QAccessibleActionInterface* actions = list->child(2)->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    actions->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.at(0).at(0).toInt(), 2);
    QTest::mouseClick(rows, Qt::LeftButton, {}, rows->rowRect(0).center());
    ASSERT_EQ(pressed.count(), 2) << "a click does the same";
    EXPECT_EQ(pressed.at(1).at(0).toInt(), 0);

    // A tag gone is a row gone.
    waitOnEventLoop(Boxes::getTags().getAt(0)->deleteFromBox());
    storetest::settle();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(rows)->childCount(), 2);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(rows)->child(0)->text(QAccessible::Name),
              "Home and garden");

    QAccessibleInterface* greeting = QAccessible::queryAccessibleInterface(page->greeting());
    EXPECT_EQ(greeting->role(), QAccessible::StaticText);
    EXPECT_EQ(greeting->text(QAccessible::Name), "ZEPHRON - WELCOME USERNAME");
}

// Keys move the same hovered row as the pointer, so they also turn the dial. With three rows, Down
// starts at row 0, End goes to 2 (clockwise), Up goes back to 1 (anticlockwise), and Return
// presses the hovered row 1.
TEST_F(HomePageTest, TheTagListIsUsableFromTheKeyboard) {
    for (const char* name : {"a", "b", "c"}) addTag(makeTag(name));
    const auto page = showPage();
    TagList* rows = page->tagsPanel()->list();
    QSignalSpy pressed(rows, &TagList::rowPressed);
    rows->setFocus();
    QTest::keyClick(rows, Qt::Key_Down);
    EXPECT_EQ(page->state()._hoveredIndex, 0) << "the keyboard's row is hovered, as by the pointer";
    QTest::keyClick(rows, Qt::Key_End);
    EXPECT_EQ(page->state()._hoveredIndex, 2);
    EXPECT_TRUE(page->state()._dial.clockwise);
    QTest::keyClick(rows, Qt::Key_Up);
    EXPECT_EQ(page->state()._hoveredIndex, 1);
    EXPECT_FALSE(page->state()._dial.clockwise);
    QTest::keyClick(rows, Qt::Key_Return);
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.at(0).at(0).toInt(), 1);
}

TEST(HomeMetrics, ValuesShrinkOnSmallWindows) {
    struct Case {
        QSize window;
        int iconSize, textSize, notificationList, tagList, reminder, reminderHeading;
        bool namesUser, deadlineText;
    };
    // Neighbouring cases straddle the limits. Icon and text size go with the width, as 1167 by 900
    // shows: small icons but full heights. The list and reminder heights go with the window's
    // height and shrink at 714. The greeting loses the name at width 1084, and the deadline text
    // goes at 1166.
    const Case cases[] = {
        {{1920, 1080}, 20, 15, 165, 384, 175, 25, true, true},
        {{1304, 715}, 20, 15, 165, 384, 175, 25, true, true},
        {{1303, 714}, 18, 13, 151, 370, 155, 20, true, true},
        {{1167, 900}, 18, 13, 165, 384, 175, 25, true, true},
        {{1166, 900}, 18, 13, 165, 384, 175, 25, true, false},
        {{1085, 900}, 18, 13, 165, 384, 175, 25, true, false},
        {{1084, 900}, 18, 13, 165, 384, 175, 25, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.window.width()) + "x" +
                     ::testing::PrintToString(c.window.height()));
        const HomeMetrics m = HomeMetrics::forSize(c.window);
        EXPECT_EQ(m.notificationIconSize, c.iconSize);
        EXPECT_EQ(m.notificationTextSize, c.textSize);
        EXPECT_EQ(m.notificationListHeight, c.notificationList);
        EXPECT_EQ(m.tagListHeight, c.tagList);
        EXPECT_EQ(m.reminderHeight, c.reminder);
        EXPECT_EQ(m.reminderHeadingSize, c.reminderHeading);
        EXPECT_EQ(m.greetingNamesUser, c.namesUser);
        EXPECT_EQ(m.showsDeadlineText, c.deadlineText);
    }
}

TEST(HomeGeometry, ReservesTheHostedElementsPlacesAtTheirSizes) {
    const struct {
        QSize window;
        int reminderHeight;
    } cases[] = {{{1920, 1080}, 175}, {{1280, 700}, 155}};
    // The second window is 700 high, which is enough to give the smaller reminder of 155. The
    // geometry takes the metrics as input, so they are worked out first for the same window.
    for (const auto& [window, reminderHeight] : cases) {
        const HomeMetrics metrics = HomeMetrics::forSize(window);
        const HomeGeometry g = HomeGeometry::forSize(window, metrics);
        EXPECT_EQ(g.dial.size(), QSize(150, 150));
        EXPECT_EQ(g.dial.left(), 100);
        EXPECT_EQ(g.reminder.height(), reminderHeight);
        // QRect::right() is left + width - 1, so a rectangle touching the right edge of a 1920
        // wide window reports 1919. The check on bottom() further down relies on the same rule.
        EXPECT_EQ(g.reminder.right(), window.width() - 1);
        EXPECT_EQ(g.progressIndicator.size(), QSize(350, 420));
        EXPECT_EQ(g.quoteCard.height(), 190);
        EXPECT_LE(g.notifications.width(), 350);
        EXPECT_LE(g.tagsPanel.bottom(), window.height() - 1);
        EXPECT_LT(g.tagsPanel.right(), g.notifications.left());
    }
}

TEST(HomePageState, ReminderCandidatesAreUnfinishedTasksOfAtMostTwentyTagsAndTenTasksEach) {
    // A fixed seed gives the generator the same sequence on every run.
    std::mt19937 random(7);
    HomePageState none;
    // A tag without tasks and a tag with only a finished task yield no candidates, which leaves
    // the optional unset.
    none.fn({makeTag("empty"), makeTag("done", {makeTask("none", true)})}, random);
    EXPECT_FALSE(none._reminderTasks.has_value());

    std::vector<std::shared_ptr<TaskModel>> twelve;
    // Only task 0 is finished. The limit of ten applies before finished tasks are dropped: tasks 0
    // to 9 less task 0 leave nine. Filtering first would give ten.
    for (int i = 0; i < 12; ++i) twelve.push_back(makeTask("none", i == 0));
    const auto busy = makeTag("busy", twelve);
    HomePageState one;
    one.fn({busy}, random);
    ASSERT_TRUE(one._reminderTasks.has_value());
    ASSERT_EQ(one._reminderTasks->size(), 9u) << "the first ten tasks, less the finished one";
    // Candidates of a tag keep their order, so the first one is task 1, and each is paired with
    // the tag it came from.
    EXPECT_EQ((*one._reminderTasks)[0].first, twelve[1]);
    EXPECT_EQ((*one._reminderTasks)[0].second, busy);

    std::vector<std::shared_ptr<TagModel>> many;
    // One unfinished task per tag makes the number of candidates equal the number of tags used, so
    // 25 tags show the limit of 20.
    for (int i = 0; i < 25; ++i) many.push_back(makeTag("t", {makeTask("none")}));
    HomePageState lots;
    lots.fn(many, random);
    EXPECT_EQ(lots._reminderTasks->size(), 20u);
}

// A tag without tasks has to give 0.0 and not the result of dividing zero by zero. Two finished
// tasks out of three give 2.0 / 3.
TEST(HomePageState, ProgressIsTheShareOfFinishedTasks) {
    EXPECT_DOUBLE_EQ(progressOf(*makeTag("none")), 0.0);
    EXPECT_DOUBLE_EQ(progressOf(*makeTag(
                         "t", {makeTask("none", true), makeTask("none", true), makeTask("none")})),
                     2.0 / 3);
}

}  // namespace
}  // namespace zephron
