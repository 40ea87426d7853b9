/*
 * Tests the date picker, the time picker and the missing-field notice in a real window, with a
 * clock that moves only when told to. `open()` shows a picker through its public function and
 * passes a callback that records the answer, so a test acts on the picker and then reads `answer_`
 * and `answers_`. Mouse, keyboard and accessibility interface are each used as a way in, and
 * colours are checked on painted images.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <memory>
#include <optional>

#include "constants.h"
#include "features/tags/ui/date_picker.h"
#include "features/tags/ui/missing_field.h"
#include "features/tags/ui/month_grid.h"
#include "features/tags/ui/time_picker.h"
#include "features/tags/ui/value_wheel.h"
#include "text_styles.h"
#include "uikit/manual_clock.h"
#include "uikit/navigator.h"
#include "uikit/text_link.h"
#include "widget_image.h"

namespace zephron {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// 2024-05-13 14:30:00 local time.
const LocalDateTime kNow =
    LocalDateTime{local_days{year{2024} / May / 13}} + hours{14} + minutes{30};

// Owns the clock, the window and the record of answers for one test. Pickers opened here call back
// into the fixture, so none may outlive it.
class PickerTest : public ::testing::Test {
  protected:
    PickerTest() {
        navigator_.resize(1280, 700);
        navigator_.show();
        navigator_.activateWindow();
        // Keyboard focus works only in an active window, and several tests check or use the focus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&navigator_));
        navigator_.replace(std::make_unique<QWidget>(), 0ms);
    }
    ~PickerTest() override {
        // Closes what a test left open while `answer_` and `answers_` still exist. They are
        // declared after the navigator and so are destroyed before it; a dialog answering that
        // late would write to members already gone.
        while (navigator_.dismissTopDialog()) {
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens a picker with `show` and records what it answers.
    template <class Picker>
    Picker* open(void (*show)(QWidget*, PickedText)) {
        // The callback counts every answer and keeps the last one. A top dialog of another type
        // gives null here.
        show(navigator_.currentScreen(), [this](std::optional<QString> text) {
            ++answers_;
            answer_ = std::move(text);
        });
        // Seen before it is clicked: a click right after a dialog opens is taken for the second
        // click of the one that opened it.
        clock_.advance(1s);
        return qobject_cast<Picker*>(navigator_.topDialog());
    }

    // The order of these three matters. Members are destroyed from the last to the first, so the
    // navigator and its dialogs go while the clock is still in place.
    ManualClock clock_{kNow};
    ScopedAppClock clockInPlace_{clock_};
    Navigator navigator_;
    // Tells a picker that answered with nothing from one that has not answered: in both cases
    // `answer_` can be empty, but only the first raises this count.
    int answers_ = 0;
    std::optional<QString> answer_;
};

TEST_F(PickerTest, TheDatePickerOffersTodayToJanuaryFirstThreeYearsAhead) {
    DatePicker* picker = open<DatePicker>(&showCalendarDatePicker);
    ASSERT_NE(picker, nullptr);
    MonthGrid* grid = picker->grid();
    EXPECT_EQ(grid->first(), QDate(2024, 5, 13));
    EXPECT_EQ(grid->last(), QDate(2027, 1, 1));
    EXPECT_EQ(grid->selected(), QDate(2024, 5, 13)) << "today at first";
    EXPECT_EQ(picker->answer(), "2024-05-13");

    // A day outside the range moves the selection to the nearest end of it: May 1 gives May 13,
    // and a day in 2030 gives January 1, 2027. The month buttons follow, each disabled at its own
    // end.
    grid->select(QDate(2024, 5, 1));
    EXPECT_EQ(grid->selected(), QDate(2024, 5, 13)) << "no day before today";
    grid->select(QDate(2030, 1, 1));
    EXPECT_EQ(grid->selected(), QDate(2027, 1, 1)) << "no day after January 1 three years ahead";
    EXPECT_FALSE(picker->nextMonthButton()->isEnabled());
    EXPECT_TRUE(picker->previousMonthButton()->isEnabled());
    EXPECT_EQ(picker->monthLabel()->text(), "January 2027");

    // A click on a day before today does nothing; on a later day it selects it.
    grid->select(QDate(2024, 5, 13));
    EXPECT_FALSE(picker->previousMonthButton()->isEnabled());
    // May 12 is in the month on show and so has a place in the grid, but it lies one day before
    // the first that can be chosen.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->dayRect(QDate(2024, 5, 12)).center());
    EXPECT_EQ(grid->selected(), QDate(2024, 5, 13));
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->dayRect(QDate(2024, 5, 20)).center());
    EXPECT_EQ(grid->selected(), QDate(2024, 5, 20));
    QTest::mouseClick(picker->okButton(), Qt::LeftButton);
    EXPECT_EQ(answers_, 1);
    EXPECT_EQ(answer_, "2024-05-20");
    EXPECT_EQ(navigator_.topDialog(), nullptr);
}

TEST_F(PickerTest, TheDateGridIsCompleteFromTheKeyboard) {
    DatePicker* picker = open<DatePicker>(&showCalendarDatePicker);
    MonthGrid* grid = picker->grid();
    EXPECT_TRUE(grid->hasFocus()) << "the days take the keyboard first";
    struct Step {
        Qt::Key key;
        QDate selected;
    };
    // Each step starts from the day the one before it reached. Down adds a week, 14 to 21, and Up
    // from June 1 goes back to May 25. PageUp from May 24 would land on April 24 and Home on May
    // 1; both lie before today, so they stop at May 13.
    const Step steps[] = {
        {Qt::Key_Right, QDate(2024, 5, 14)},    {Qt::Key_Down, QDate(2024, 5, 21)},
        {Qt::Key_PageDown, QDate(2024, 6, 21)}, {Qt::Key_End, QDate(2024, 6, 30)},
        {Qt::Key_Home, QDate(2024, 6, 1)},      {Qt::Key_Up, QDate(2024, 5, 25)},
        {Qt::Key_Left, QDate(2024, 5, 24)},     {Qt::Key_PageUp, QDate(2024, 5, 13)},
        {Qt::Key_Home, QDate(2024, 5, 13)},
    };
    for (const Step& step : steps) {
        QTest::keyClick(grid, step.key);
        EXPECT_EQ(grid->selected(), step.selected) << QTest::toString(step.key);
    }
    // One week on from May 13, which is again a Monday.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(picker->headline()->text(), "Mon, May 20\n2024");
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(answer_, "2024-05-20") << "Enter picks";
}

TEST_F(PickerTest, CancelEscapeAndABarrierTapAnswerNothing) {
    for (const char* how : {"cancel", "escape", "barrier"}) {
        SCOPED_TRACE(how);
        // An old answer is put in place first, so that an empty one afterwards must come from the
        // callback. Otherwise the empty value from the start of the test would pass as well.
        answer_ = QStringLiteral("earlier");
        DatePicker* picker = open<DatePicker>(&showCalendarDatePicker);
        // Compares the characters; two `const char*` would be compared by address.
        const std::string_view way = how;
        if (way == "cancel") QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
        if (way == "escape") QTest::keyClick(picker->grid(), Qt::Key_Escape);
        if (way == "barrier") {
            // The picker's parent covers the area around it. The picker is 500 by 300 in the
            // middle of 1280 by 700 and starts at (390, 200), far from this point.
            QTest::mouseClick(picker->parentWidget(), Qt::LeftButton, {}, QPoint(3, 3));
        }
        EXPECT_EQ(answer_, std::nullopt);
        EXPECT_EQ(navigator_.topDialog(), nullptr);
    }
    EXPECT_EQ(answers_, 3);
}

TEST_F(PickerTest, PickersAre500By300WithABrightGreenBorderOnDarkBlack) {
    // Both pickers are open at the same time, the second over the first. Each is therefore painted
    // alone, so that neither the other nor what lies behind it mixes into the colours.
    for (QWidget* picker : {static_cast<QWidget*>(open<DatePicker>(&showCalendarDatePicker)),
                            static_cast<QWidget*>(open<TimePicker>(&showCustomTimePicker))}) {
        EXPECT_EQ(picker->size(), QSize(500, 300));
        EXPECT_EQ(picker->geometry().center(), navigator_.rect().center());
        const QImage image = paintedAlone(picker);
        // The left edge and the bottom right corner belong to the border; the point at (5, 290) is
        // inside it and shows the fill. 90 % of 255 is 229.5, rounded to 230.
        EXPECT_EQ(image.pixelColor(0, 150), bright_green);
        EXPECT_EQ(image.pixelColor(499, 299), bright_green);
        EXPECT_EQ(image.pixelColor(5, 290), QColor(0, 0, 0, 230)) << "black at 90 %";
    }
}

TEST_F(PickerTest, AssistiveTechnologySeesEveryDayOfTheMonth) {
    DatePicker* picker = open<DatePicker>(&showCalendarDatePicker);
    QAccessibleInterface* days = QAccessible::queryAccessibleInterface(picker->grid());
    ASSERT_EQ(days->childCount(), 31);
    // Children count from 0 and days from 1, so child 12 is the 13th, child 19 the 20th and child
    // 1 the 2nd, which is already past.
    EXPECT_EQ(days->child(12)->text(QAccessible::Name), "Monday 13 May 2024");
    EXPECT_TRUE(days->child(12)->state().selected);
    EXPECT_EQ(days->child(11)->text(QAccessible::Name), "Sunday 12 May 2024, unavailable");
    days->child(19)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(picker->grid()->selected(), QDate(2024, 5, 20));
    days->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(picker->grid()->selected(), QDate(2024, 5, 20)) << "an unavailable day stays so";
    for (QWidget* control : {static_cast<QWidget*>(picker->previousMonthButton()),
                             static_cast<QWidget*>(picker->nextMonthButton()),
                             static_cast<QWidget*>(picker->okButton()),
                             static_cast<QWidget*>(picker->cancelButton())}) {
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(control);
        EXPECT_EQ(button->role(), QAccessible::Button);
        EXPECT_FALSE(button->text(QAccessible::Name).isEmpty());
    }
}

TEST_F(PickerTest, TheTimePickerStartsAtNowAndAnswersInTwentyFourHourForm) {
    struct Case {
        int hour, minute;
        const char* answer;
    };
    // The cases need a leading zero in both parts, an hour past noon, and midnight as 00 and not
    // as 24 or 12.
    for (const Case c : {Case{9, 5, "09:05"}, Case{23, 45, "23:45"}, Case{0, 0, "00:00"}}) {
        TimePicker* picker = open<TimePicker>(&showCustomTimePicker);
        ASSERT_NE(picker, nullptr);
        // Every picker starts from the clock and not from the time picked last. Each `open()`
        // moves the clock by one second, which never reaches the next minute in three rounds.
        EXPECT_EQ(picker->answer(), "14:30") << "the time of day now";
        EXPECT_TRUE(picker->hourWheel()->hasFocus());
        picker->hourWheel()->setValue(c.hour);
        picker->minuteWheel()->setValue(c.minute);
        EXPECT_EQ(picker->headline()->text(), c.answer);
        QTest::mouseClick(picker->okButton(), Qt::LeftButton);
        EXPECT_EQ(answer_, c.answer);
    }
}

TEST_F(PickerTest, TheTimeWheelsTurnWithKeysDigitsClicksAndTheMouseWheel) {
    TimePicker* picker = open<TimePicker>(&showCustomTimePicker);
    ValueWheel* hour = picker->hourWheel();
    ValueWheel* minute = picker->minuteWheel();
    struct Step {
        ValueWheel* wheel;
        Qt::Key key;
        int value;
    };
    // Every step builds on the one before. Up from 0 wraps to 23 and Down wraps back; PageDown
    // moves the hours by 6, PageUp the minutes by 10. A digit joins the one before it if the
    // result is a valid value, and starts anew otherwise: 0 then 7 gives 7, but 72 is no hour, so
    // 2 stands alone until 3 makes it 23. A further 3 starts again, and 35 is too large, so 5
    // follows.
    const Step steps[] = {
        {hour, Qt::Key_Home, 0},     {hour, Qt::Key_Up, 23},       {hour, Qt::Key_Down, 0},
        {hour, Qt::Key_PageDown, 6}, {hour, Qt::Key_End, 23},      {hour, Qt::Key_0, 0},
        {hour, Qt::Key_7, 7},        {hour, Qt::Key_2, 2},         {hour, Qt::Key_3, 23},
        {hour, Qt::Key_3, 3},        {hour, Qt::Key_5, 5},         {minute, Qt::Key_4, 4},
        {minute, Qt::Key_5, 45},     {minute, Qt::Key_PageUp, 35}, {minute, Qt::Key_Down, 36},
    };
    for (const Step& step : steps) {
        QTest::keyClick(step.wheel, step.key);
        EXPECT_EQ(step.wheel->value(), step.value) << QTest::toString(step.key);
    }
    // Two rows below the value in the middle: 36 becomes 38.
    QTest::mouseClick(minute, Qt::LeftButton, {}, minute->rowAtOffset(2).center());
    EXPECT_EQ(minute->value(), 38);
    // A vertical delta of 120 is one notch of a usual mouse wheel, turned away from the user. It
    // takes the value down by one, from 38 to 37.
    QWheelEvent away(QPointF(5, 5), minute->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, 120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(minute, &away);
    EXPECT_EQ(minute->value(), 37);
    // Enter on a wheel accepts the whole picker. The 05 is what the last digit typed on the hour
    // wheel left there.
    QTest::keyClick(minute, Qt::Key_Enter);
    EXPECT_EQ(answer_, "05:37");
}

TEST_F(PickerTest, TheTimeWheelsAreListsOfValuesForAssistiveTechnology) {
    TimePicker* picker = open<TimePicker>(&showCustomTimePicker);
    QAccessibleInterface* hours = QAccessible::queryAccessibleInterface(picker->hourWheel());
    EXPECT_EQ(hours->text(QAccessible::Name), "Hour");
    // One child for each hour, also for those that are scrolled out of view, with the index equal
    // to the hour. Child 14 is selected because the clock stands at 14:30.
    ASSERT_EQ(hours->childCount(), 24);
    EXPECT_EQ(hours->child(9)->text(QAccessible::Name), "09");
    EXPECT_TRUE(hours->child(14)->state().selected);
    EXPECT_TRUE(hours->child(3)->state().invisible) << "out of view";
    // Pressing a row picks its value for the hour alone; the minute stays at 30.
    hours->child(9)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(picker->answer(), "09:30");
}

TEST_F(PickerTest, TheMissingFieldNoticeTintsTheWholeWindowUntilItIsTapped) {
    missingField(navigator_.currentScreen(), QStringLiteral("Enter Task"));
    auto* notice = qobject_cast<MissingFieldNotice*>(navigator_.topDialog());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->geometry(), navigator_.rect());
    EXPECT_EQ(notice->text(), "Enter Task");
    EXPECT_EQ(notice->font().family(), "Krona One");
    EXPECT_EQ(notice->font().pixelSize(), 40);
    const QImage image = paintedAlone(notice);
    const QColor tint = image.pixelColor(3, 3);
    // 10 % of 255 is 25.5, rounded to 26. At so low an alpha a premultiplied image keeps only some
    // 26 levels for each channel, so the colour read back is compared with a margin.
    EXPECT_EQ(tint.alpha(), 26) << "red at 10 %";
    EXPECT_NEAR(tint.red(), red.red(), 2);
    EXPECT_NEAR(tint.green(), red.green(), 8);
    // What is left of the 1280 by 700 window is 80 by 40 pixels in its centre. One row of it is
    // searched until a pixel has the full text colour, which the faint tint alone cannot give.
    const QRect message = notice->rect().adjusted(600, 330, -600, -330);
    bool redText = false;
    for (int x = message.left(); x < message.right() && !redText; ++x) {
        redText = image.pixelColor(x, notice->height() / 2) == red;
    }
    EXPECT_TRUE(redText) << "the message, in red, in the middle";
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(notice);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Enter Task");

    // The hour passes on the manual clock only, so the test does not wait for it.
    clock_.advance(1h);
    EXPECT_EQ(navigator_.topDialog(), notice) << "no time limit";
    // Near the bottom right corner, far from the message, to show that the place of the tap does
    // not matter.
    QTest::mouseClick(notice, Qt::LeftButton, {}, QPoint(1270, 690));
    EXPECT_EQ(navigator_.topDialog(), nullptr) << "a tap anywhere closes it";

    missingField(navigator_.currentScreen(), QStringLiteral("Enter Task"));
    QTest::keyClick(navigator_.topDialog(), Qt::Key_Return);
    EXPECT_EQ(navigator_.topDialog(), nullptr) << "and so does Enter";
}

}  // namespace
}  // namespace zephron
