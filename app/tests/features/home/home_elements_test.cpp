// The home page with its elements: the dial and the progress indicator following the tag rows,
// the menu behind the dial, and the look of the title strip and of the lists.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QWheelEvent>
#include <memory>
#include <vector>

#include "constants.h"
#include "features/boxes/boxes.h"
#include "features/home/ui/notifications_box.h"
#include "features/home/ui/quick_reminder.h"
#include "features/home/ui/tags_panel.h"
#include "features/home/ui/task_progress_indicator.h"
#include "features/home/ui/zephron.h"
#include "features/menu/ui/menu.h"
#include "home_page_fixture.h"
#include "plain_text.h"
#include "records/event_loop_wait.h"
#include "text_styles.h"
#include "uikit/fading_text.h"
#include "uikit/navigator.h"
#include "uikit/text_link.h"
#include "uikit/title_strip.h"
#include "widget_image.h"
#include "wiring/guarded_application.h"
#include "wiring/screens.h"

namespace zephron {
namespace {

using namespace std::chrono_literals;
using hometest::HomePageTest;
using storetest::makeTag;
using storetest::makeTask;

// The columns of `image` within `rows` holding a pixel that is not fully transparent.
std::vector<int> inkColumns(const QImage& image, int top, int bottom) {
    // Each column is listed once and in ascending order, so front() and back() are the left and
    // right ends of the ink. `bottom` is exclusive, and rows outside the image are skipped. An
    // image without ink gives an empty list, which callers check before using the ends.
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y) {
            if (qAlpha(image.pixel(x, y)) > 0) {
                columns.push_back(x);
                break;
            }
        }
    }
    return columns;
}

// What the indicator should hold for a tag, worked out from the tag in the box, so a test can
// compare the whole value at once.
TagProgress progressOfTag(const TagModel& tag) {
    return {tag.borderImage, tag.glowImage, tag.pendingCount, progressOf(tag)};
}

TEST_F(HomePageTest, EnteringARowTurnsTheDialAndHandsTheTagToTheIndicator) {
    // Two of three tasks done give 66.7 %, shown as "66%" further down: the percentage is cut, not
    // rounded. One task is left.
    addTag(makeTag("a", {makeTask("none", true), makeTask("none", true), makeTask("none")}));
    addTag(makeTag("b"));
    addTag(makeTag("c", {makeTask("none", true)}));
    const auto page = showPage();
    TagList* rows = page->tagsPanel()->list();
    ZephronWidget* dial = page->dial();
    TaskProgressIndicator* indicator = page->progressIndicator();
    EXPECT_FALSE(dial->isTurning());
    EXPECT_EQ(indicator->shown(), std::nullopt);

    pointAt(rows, 2);
    EXPECT_EQ(indicator->shown(), progressOfTag(*Boxes::getTags().getAt(2)));
    EXPECT_EQ(indicator->percentText(), "100%");
    // A quarter turn takes 500 ms and is eased alike at both ends, so after 250 ms it stands at
    // exactly half of 90 degrees.
    clock_.advance(250ms);
    EXPECT_NEAR(dial->angle(), 45, 1e-3) << "down the list: clockwise";

    // The first turn is only halfway through when this row is entered.
    pointAt(rows, 0);
    EXPECT_EQ(indicator->percentText(), "66%");
    EXPECT_EQ(indicator->captionText(), "1 tasks left");
    clock_.advance(250ms);
    EXPECT_NEAR(dial->angle(), -45, 1e-3) << "up the list: anticlockwise, from 0 again";

    leave(rows);
    EXPECT_EQ(indicator->shown(), std::nullopt);
    EXPECT_TRUE(dial->isTurning()) << "leaving a row leaves the turn running";
    // With the 250 ms before leaving, this completes the 500 ms of the second turn.
    clock_.advance(250ms);
    EXPECT_FALSE(dial->isTurning());

    // No tasks must not mean a division by zero, nor count as finished: tag "c" also has none
    // left, but reads 100%.
    pointAt(rows, 1);
    EXPECT_EQ(indicator->percentText(), "0%") << "a tag without tasks";
    EXPECT_EQ(indicator->captionText(), "0 tasks left");
}

TEST_F(HomePageTest, HoverFollowsTheRowUnderAStillPointerWhenTheListScrolls) {
    // Enough rows to make the list taller than its viewport, or the wheel would have nothing to
    // scroll.
    for (int i = 0; i < 30; ++i) addTag(makeTag("tag " + std::to_string(i), {makeTask("none")}));
    auto page = showPage();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    TagList* rows = page->tagsPanel()->list();
    const QPoint onRowTwo = rows->mapTo(page.get(), rows->rowRect(2).center());
    // The steps below read the pointer's place back from QCursor::pos(), so the cursor itself has
    // to be on the row.
    QTest::mouseMove(page.get(), onRowTwo);
    ASSERT_EQ(page->state()._hoveredIndex, 2);
    // Kept to tell a new turn from the one that row 2 started.
    const std::uint64_t turnOnRowTwo = page->state()._dial.serial;

    // The wheel scrolls the list down under the pointer, which does not move.
    auto* scroller = qobject_cast<QScrollArea*>(rows->parentWidget()->parentWidget());
    // A scroll area's content is a child of its viewport, and the viewport is a child of the
    // scroll area, hence the two steps up.
    ASSERT_NE(scroller, nullptr);
    // Worked out from geometry alone, independently of what the page believes is hovered. As the
    // list scrolls up, the still pointer's y within the list grows, and so does the row.
    const auto rowUnderPointer = [&] {
        return rows->mapFromGlobal(QCursor::pos()).y() / TagList::kRowHeight;
    };
    // One notch at a time until another row is under the pointer. The limit of 10 ends the loop
    // even if nothing scrolls, and the check after it then fails.
    for (int notch = 0; notch < 10 && rowUnderPointer() == 2; ++notch) {
        const QPointF at = scroller->viewport()->mapFromGlobal(QCursor::pos());
        // An angle delta of 120 is one notch of a common wheel; negative scrolls down.
        QWheelEvent wheel(at, QCursor::pos(), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(scroller->viewport(), &wheel);
    }
    // How far a notch scrolls is not fixed here, so the new row is measured, not assumed to be 3.
    const int below = rowUnderPointer();
    ASSERT_GT(below, 2);
    EXPECT_EQ(page->state()._hoveredIndex, below);
    EXPECT_TRUE(rows->look(below).hovered);
    EXPECT_FALSE(rows->look(2).hovered);
    EXPECT_NE(page->state()._dial.serial, turnOnRowTwo) << "a new row entered: a new turn";
    EXPECT_TRUE(page->state()._dial.clockwise);
    EXPECT_TRUE(page->dial()->isTurning());
    EXPECT_EQ(page->progressIndicator()->shown(),
              progressOfTag(*Boxes::getTags().getAt(static_cast<std::size_t>(below))));

    // And back up: anticlockwise.
    QWheelEvent up(scroller->viewport()->mapFromGlobal(QCursor::pos()), QCursor::pos(), QPoint(),
                   QPoint(0, 120 * 10), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // The scroll bar stops at its top, so a generous delta brings the list back to where it began,
    // with row 2 under the pointer.
    QApplication::sendEvent(scroller->viewport(), &up);
    EXPECT_EQ(page->state()._hoveredIndex, 2);
    EXPECT_FALSE(page->state()._dial.clockwise);
}

TEST_F(HomePageTest, TheDialOpensTheMenuAndNothingOfTheHomePageKeepsRunning) {
    addTag(makeTag("t", {makeTask("none"), makeTask("none")}));
    // A navigator of the test's own, as the dial has to replace one screen with another.
    Navigator navigator;
    navigator.resize(1920, 1080);
    navigator.replace(homePage(), 0ms);
    navigator.show();
    storetest::settle();
    auto* home = qobject_cast<HomePage*>(navigator.currentScreen());
    ASSERT_NE(home, nullptr);
    // A QPointer turns null when its object is destroyed, which is how the test sees that the page
    // is gone; `home` would dangle.
    const QPointer<HomePage> first(home);
    // Hovering starts the dial. With the reminder typing as well, there are running timers for the
    // page to take with it, so the count of 0 below means something.
    pointAt(home->tagsPanel()->list(), 0);
    ASSERT_TRUE(home->dial()->isTurning());
    ASSERT_TRUE(home->quickReminder()->isTyping());

    // The middle of the dial, since its corners take no clicks.
    QTest::mouseClick(home->dial(), Qt::LeftButton, {}, QPoint(75, 75));
    auto* menu = qobject_cast<MenuScreen*>(navigator.currentScreen());
    ASSERT_NE(menu, nullptr);
    clock_.advance(Navigator::kStandardTransition);
    // Objects given to deleteLater() are not deleted by merely processing events at this level, so
    // their deletion is sent explicitly, once the transition is over.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    storetest::settle();
    EXPECT_TRUE(first.isNull()) << "the page stays after the menu took its place";
    EXPECT_EQ(clock_.runningTimers(), 0u)
        << "the reminder's timer and typing and the dial's turn went with the page";

    QTest::mouseClick(menu->entry(MenuScreen::Entry::Workspace), Qt::LeftButton);
    auto* again = qobject_cast<HomePage*>(navigator.currentScreen());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->quickReminder()->isTyping()) << "a new page, with a new reminder";
    // The same steps again let the way back from the menu run to its end.
    clock_.advance(Navigator::kStandardTransition);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    storetest::settle();
}

TEST_F(HomePageTest, TheReminderIsLowerOnLowWindows) {
    const auto page = showPage({1280, 714});
    EXPECT_EQ(page->quickReminder()->height(), 155);
    // Resizing the page already shown, instead of making another, checks that the height is chosen
    // anew on a resize. 714 is the last low height and 715 the first with the taller reminder.
    page->resize(1280, 715);
    EXPECT_EQ(page->quickReminder()->height(), 175);
}

TEST_F(HomePageTest, TheGreetingIsCentredInTheTopAreaAndFadesOutBeforeTheWindowButtons) {
    setUsername("Ben");
    auto page = showPage({1920, 1080});
    FadingText* greeting = page->greeting();
    const std::vector<int> shortInk = inkColumns(paintedAlone(greeting), 0, greeting->height());
    ASSERT_FALSE(shortInk.empty());
    // The area is the window's width plus 20, from its left edge: its centre is 10 right of the
    // window's.
    EXPECT_NEAR((shortInk.front() + shortInk.back() + 1) / 2.0, 1920 / 2.0 + 10, 2);

    setUsername("Maximilian Gwen");  // 15 characters
    page = showPage({1085, 800});
    // The old page is replaced by the assignment above, and its greeting with it, so the pointer
    // has to be fetched again.
    greeting = page->greeting();
    ASSERT_EQ(plain(greeting->text()), "ZEPHRON - WELCOME Maximilian Gwen");
    EXPECT_TRUE(greeting->overflows());
    const QWidget* buttons = page->titleStrip()->windowButtons();
    const int buttonsLeft = buttons->mapTo(page.get(), QPoint(0, 0)).x();
    // Measured on the painted picture, because a faded text ends where its last pixel turns fully
    // transparent, not where its layout ends.
    const std::vector<int> longInk = inkColumns(paintedAlone(greeting), 0, greeting->height());
    ASSERT_FALSE(longInk.empty());
    EXPECT_LT(greeting->mapTo(page.get(), QPoint(longInk.back(), 0)).x(), buttonsLeft - 4);
    // The buttons lie above the greeting.
    const QObjectList& children = page->children();
    // Siblings are stacked in the order of children(), later ones on top, so the higher index
    // means that the buttons are drawn over the greeting and get the clicks.
    EXPECT_GT(children.indexOf(page->titleStrip()), children.indexOf(greeting));
}

TEST_F(HomePageTest, TheGreetingEndsAboveTheStripsLine) {
    // A name whose letters reach below the baseline, to give the lowest ink.
    setUsername("Jaggy");
    const auto page = showPage();
    FadingText* greeting = page->greeting();
    const QImage image = paintedAlone(greeting);
    // Rows are read from the top down, so the last one assigned is the lowest with ink; -1 remains
    // if there is none.
    int lowest = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) lowest = y;
        }
    }
    ASSERT_GE(lowest, 0);
    EXPECT_LT(greeting->mapTo(page.get(), QPoint(0, lowest)).y(), TitleStrip::kLineTop);
}

TEST_F(HomePageTest, NotificationEntriesShowTheWholeDeadlineApartFromTheLabelAtAnyWidth) {
    // Seven tasks, each with a deadline, for seven rows in the list.
    addTag(makeTag("t", {makeTask("2024-05-12 09:00"), makeTask("2024-05-13 18:00"),
                         makeTask("2024-05-11 07:45"), makeTask("2024-05-13 19:30"),
                         makeTask("2024-05-10 08:00"), makeTask("2024-05-13 20:00"),
                         makeTask("2024-05-09 12:00")}));
    // Widths on both sides of where the layout changes: below 1167 the deadline is left out, and
    // from 1600 it has to stand beside the label.
    for (const int width :
         {1000, 1024, 1167, 1200, 1260, 1280, 1303, 1304, 1366, 1400, 1600, 1920}) {
        SCOPED_TRACE(width);
        const auto page = showPage({width, 760});
        const NotificationList& list = page->notificationsBox()->list();
        ASSERT_EQ(list.rowCount(), 7);
        const QFontMetricsF metrics(
            textFont(TextFamily::Default, page->metrics().notificationTextSize, 600));
        // Painting needs a widget that is not const, while the page hands its list out as const.
        const QImage painted = paintedAlone(const_cast<NotificationList*>(&list));
        for (int i = 0; i < list.rowCount(); ++i) {
            SCOPED_TRACE(i);
            const NotificationEntryLayout layout = list.entryLayout(i);
            const NotificationLook shown = list.look(i);
            const QRectF row = list.rowRect(i);
            EXPECT_EQ(layout.labelText, shown.label);
            // The text was measured in fractions of a pixel, so half a pixel over is let pass.
            // Together with the check above, this shows that the label is neither shortened nor
            // wider than its place.
            EXPECT_LE(metrics.horizontalAdvance(layout.labelText), layout.label.width() + 0.5);
            EXPECT_LE(layout.label.right(), list.width());
            // The whole deadline, from width 1167, never cut.
            EXPECT_EQ(layout.deadlineText, shown.deadlineText);
            EXPECT_EQ(shown.deadlineText.isEmpty(), width < 1167);
            // Without a deadline there is no second place to compare with the label.
            if (layout.deadlineText.isEmpty()) continue;
            EXPECT_LE(metrics.horizontalAdvance(layout.deadlineText),
                      layout.deadline.width() + 0.5);
            EXPECT_LE(layout.deadline.right(), list.width());
            EXPECT_TRUE(row.contains(layout.label) && row.contains(layout.deadline));
            // Beside the label with a gap, or on a line of its own below it.
            const bool beside = layout.deadline.left() - layout.label.right() >= 12 &&
                                layout.deadline.top() < layout.label.bottom();
            // A deadline starting at or under the label's bottom is on its own line and needs no
            // gap. One starting higher shares the label's line and has to leave 12 pixels.
            const bool below = layout.deadline.top() >= layout.label.bottom();
            EXPECT_TRUE(beside || below);
            if (!beside) continue;
            // What is painted keeps the gap too.
            const QRect rowPlace = list.rowRect(i);
            // QRect::bottom() is the last row inside the rectangle, and inkColumns() stops before
            // its end, hence the 1 added.
            for (int x : inkColumns(painted, rowPlace.top(), rowPlace.bottom() + 1)) {
                // One pixel on each side is left out, as smoothed glyph edges may spill over the
                // text's place.
                EXPECT_FALSE(x > layout.label.right() + 1 && x < layout.deadline.left() - 1)
                    << "ink in the gap at " << x;
            }
        }
        if (width >= 1600) {
            EXPECT_LT(list.entryLayout(0).deadline.top(), list.entryLayout(0).label.bottom())
                << "room for all on one line";
        }
    }
}

TEST_F(HomePageTest, ATagRowIsOneLineWhateverItsName) {
    // The line break is the point of the name: drawn as it stands, it would take two lines.
    addTag(makeTag("Home\nand garden"));
    addTag(makeTag("Work"));
    const auto page = showPage();
    TagList* rows = page->tagsPanel()->list();
    const QImage painted = paintedAlone(rows);
    const QRect row = rows->rowRect(0);
    // The text's rows of ink, above the wedge along the bottom edge.
    int top = -1;
    int bottom = -1;
    // The wedge is taken as 14 % of the row, with one pixel to spare. In a row 60 high starting at
    // 0, bottom() is 59 and the wedge 8, so the text is looked for in rows 0 to 49.
    const int wedgeTop = row.bottom() - static_cast<int>(0.14 * row.height()) - 1;
    for (int y = row.top(); y < wedgeTop; ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            if (qAlpha(painted.pixel(x, y)) > 0) {
                // The first row with ink sets the top once, and each later one moves the bottom,
                // so the two span all the ink even with blank rows between two lines.
                if (top < 0) top = y;
                bottom = y;
                break;
            }
        }
    }
    ASSERT_GE(top, 0);
    // Both ends are inked rows, so the span is their difference plus 1. Two lines of text would be
    // taller than one line of the font.
    EXPECT_LE(bottom - top + 1, QFontMetrics(textFont(TextFamily::Amiko, 15)).height());
    EXPECT_EQ(rows->look(0).name, "Home and garden");
}

// Mended: the notifications past those in view are judged in later turns of the event loop; a
// turn that came after the tags box was closed read the closed box and ended the program.
TEST_F(HomePageTest, NotificationsLeftToJudgeWhenTheTagsBoxClosesAreLeftAlone) {
    std::vector<std::shared_ptr<TaskModel>> tasks;
    // So many that judging them all takes more than the first round and leaves some for later
    // turns.
    for (int i = 0; i < 5000; ++i) tasks.push_back(makeTask("2024-05-01 09:00"));
    addTag(makeTag("Expired", std::move(tasks)));
    auto page = homePage();
    page->resize(1920, 1080);
    page->show();
    // Work must still be waiting here, or closing the box would put nothing to the test.
    ASSERT_LT(page->notificationsBox()->list().rowCount(), 5000) << "all judged at once";
    GuardedApplication* application = GuardedApplication::instance();
    QStringList told;
    // Collects what the application would tell the user, so that a failure in a later turn shows
    // up as a message in `told`.
    application->setTeller([&told](const QString& message) { told << message; });
    waitOnEventLoop(Boxes::getTags().close());
    // Gives the turns that were still queued their chance to run, now that the box is closed.
    storetest::settle();
    // The teller refers to the local `told`, so it is taken away before that goes out of scope.
    application->setTeller({});
    EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
}

}  // namespace
}  // namespace zephron
