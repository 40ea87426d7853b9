/*
 * Exercises the window's stack of one screen and the dialogs above it. A replaced screen is
 * destroyed through a deferred delete while, at most, its picture fades out over the new one; a
 * dialog sits on a barrier that covers the window and takes the input meant for what lies beneath.
 * The tests hold widgets in QPointers, run the deferred deletes and then look for null. Fades and
 * the click interval follow the manual clock, whereas focus and layout need a real, active window.
 */
#include "uikit/navigator.h"

#include <gtest/gtest.h>

#include <QGraphicsBlurEffect>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <optional>

#include "uikit/dialog_barrier.h"
#include "uikit/manual_clock.h"
#include "uikit/transition_overlay.h"
#include "widget_image.h"

namespace zephron {
namespace {

using namespace std::chrono_literals;
using Ending = Navigator::DialogEnding;

// Deferred deletes are sent explicitly, as processEvents() alone does not carry them out when no
// event loop is running. A QPointer checked without this could still point to a widget already
// given up.
void runDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

std::unique_ptr<QWidget> panel(QSize size) {
    auto widget = std::make_unique<QWidget>();
    // Fixed, so the geometry checked in the tests comes from this size and not from a layout or
    // size hint.
    widget->setFixedSize(size);
    return widget;
}

// A dialog of one-line fields, laid out in a column.
struct FieldsDialog {
    // The fields are children of the widget, so their plain pointers stay valid after it has been
    // moved into the navigator, for as long as the dialog or screen lives.
    explicit FieldsDialog(int count) : widget(std::make_unique<QWidget>()) {
        auto* column = new QVBoxLayout(widget.get());
        for (int i = 0; i < count; ++i) {
            fields.push_back(new QLineEdit(widget.get()));
            column->addWidget(fields.back());
        }
    }
    std::unique_ptr<QWidget> widget;
    std::vector<QLineEdit*> fields;
};

TransitionOverlay* overlayOf(Navigator& navigator) {
    // Looks at direct children only, and gives null when no fade is under way.
    return navigator.findChild<TransitionOverlay*>(QString(), Qt::FindDirectChildrenOnly);
}

class NavigatorTest : public ::testing::Test {
  protected:
    NavigatorTest() {
        navigator_.resize(800, 600);
        navigator_.show();
        // Widgets report hasFocus() only in an active window, so the focus tests depend on this
        // wait. EXPECT is used because GoogleTest's ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&navigator_));
        navigator_.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&navigator_));
    }

    // Declared before the navigator so that the clock is in place during its construction and
    // still there during its destruction.
    ManualClock clock_{LocalDateTime{}};
    ScopedAppClock clockInPlace_{clock_};
    Navigator navigator_;
};

TEST_F(NavigatorTest, ReplaceWithoutTransitionDestroysTheOldScreenAtOnce) {
    navigator_.replace(std::make_unique<QWidget>(), 0ms);
    QPointer<QWidget> first = navigator_.currentScreen();
    navigator_.replace(std::make_unique<QWidget>(), 0ms);
    QWidget* second = navigator_.currentScreen();

    EXPECT_NE(second, first.data());
    EXPECT_EQ(second->geometry(), navigator_.rect());
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(navigator_.isInTransition());
    // Even without a fade the old screen goes by a deferred delete, so the pointer is checked only
    // after this.
    runDeferredDeletes();
    EXPECT_TRUE(first.isNull());
}

TEST_F(NavigatorTest, TheOldScreensPictureFadesOutOverTheNewScreenWhichIsLiveAtOnce) {
    navigator_.replace(std::make_unique<QWidget>(), 0ms);
    QPointer<QWidget> first = navigator_.currentScreen();
    auto blurred = std::make_unique<QWidget>();
    auto* ownEffect = new QGraphicsBlurEffect(blurred.get());
    // A widget holds one graphics effect, and setting another deletes the first. A fade done
    // through an effect on the new screen would therefore destroy this one.
    blurred->setGraphicsEffect(ownEffect);
    navigator_.replace(std::move(blurred));
    QWidget* second = navigator_.currentScreen();

    runDeferredDeletes();
    EXPECT_TRUE(first.isNull()) << "the old screen goes at once, with its timers";
    TransitionOverlay* overlay = overlayOf(navigator_);
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_DOUBLE_EQ(overlay->opacity(), 1.0);

    clock_.advance(100ms);
    // The fade lasts 200 ms by default, and at 100 ms its easing passes through exactly one half.
    EXPECT_NEAR(overlay->opacity(), 0.5, 1e-9) << "half way through the eased fade";
    clock_.advance(100ms);
    runDeferredDeletes();
    EXPECT_FALSE(navigator_.isInTransition());
    // The overlay has been deleted by now, so the pointer taken earlier must not be used again.
    EXPECT_EQ(overlayOf(navigator_), nullptr);
    EXPECT_EQ(second->graphicsEffect(), ownEffect) << "the screen's own effect is left alone";
}

TEST_F(NavigatorTest, ANewReplaceEndsTheRunningTransition) {
    navigator_.replace(std::make_unique<QWidget>(), 0ms);
    navigator_.replace(std::make_unique<QWidget>());
    QPointer<QWidget> second = navigator_.currentScreen();
    navigator_.replace(std::make_unique<QWidget>(), 0ms);
    runDeferredDeletes();
    EXPECT_TRUE(second.isNull());
    EXPECT_FALSE(navigator_.isInTransition());
    // Just the current screen is left: no overlay from the interrupted fade and neither of the
    // earlier screens.
    EXPECT_EQ(navigator_.children().size(), 1);
}

TEST_F(NavigatorTest, AScreenMayReplaceItselfFromItsOwnHandler) {
    navigator_.replace(std::make_unique<QWidget>(), 0ms);
    QPointer<QWidget> first = navigator_.currentScreen();
    // Deleting the screen inside its own event handler would crash; the navigator defers it.
    QObject::connect(&navigator_, &QObject::objectNameChanged, first,
                     [this] { navigator_.replace(std::make_unique<QWidget>(), 0ms); });
    // Emits objectNameChanged synchronously, so the replacement happens while a handler bound to
    // the old screen is still on the stack.
    navigator_.setObjectName("go");
    runDeferredDeletes();
    EXPECT_TRUE(first.isNull());
}

TEST_F(NavigatorTest, ADialogSitsCentredOnADimmedBarrierAboveTheScreen) {
    navigator_.replace(std::make_unique<QWidget>(), 0ms);
    QWidget* dialog = navigator_.showDialog(panel({300, 200}));
    ASSERT_EQ(navigator_.topDialog(), dialog);
    auto* barrier = qobject_cast<DialogBarrier*>(dialog->parentWidget());
    ASSERT_NE(barrier, nullptr);
    EXPECT_EQ(barrier->geometry(), navigator_.rect());
    EXPECT_EQ(dialog->geometry().center(), navigator_.rect().center());
    // The 300 × 200 dialog covers x from 250 and y from 200 in the window of 800 × 600, so (10,
    // 10) meets the bare barrier.
    EXPECT_EQ(navigator_.childAt(10, 10), barrier);
    EXPECT_EQ(Navigator::of(dialog), &navigator_);
    EXPECT_EQ(Navigator::of(navigator_.currentScreen()), &navigator_);

    // The barrier dims what lies beneath with 54 % black.
    const QColor dim = paintedAlone(barrier).pixelColor(5, 5);
    // 0.54 × 255 = 137.7, rounded to an alpha of 138.
    EXPECT_EQ(dim, QColor(0, 0, 0, 138));

    // A screen replaced while the dialog is open still comes in beneath it, and so does the
    // fading picture of the old one.
    navigator_.replace(std::make_unique<QWidget>());
    EXPECT_EQ(navigator_.childAt(10, 10), barrier);
}

TEST_F(NavigatorTest, ADialogThatGrowsOrShrinksStaysCentred) {
    FieldsDialog form(1);
    QWidget* dialog = navigator_.showDialog(std::move(form.widget));
    EXPECT_EQ(dialog->geometry().center(), navigator_.rect().center());
    const int before = dialog->height();

    dialog->layout()->addWidget(new QLineEdit);
    dialog->layout()->addWidget(new QLineEdit);
    // The layout grows the dialog through posted events and not inside addWidget(), so the test
    // lets them run until the height has changed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->height() > before; }));
    EXPECT_EQ(dialog->geometry().center(), navigator_.rect().center());

    // An explicit resize takes effect at once, and the dialog must be centred again without any
    // wait.
    dialog->resize(200, 100);
    EXPECT_EQ(dialog->geometry().center(), navigator_.rect().center());
}

TEST_F(NavigatorTest, BarrierClicksAndEscapeDismissTheDialogItsOwnCloseClosesIt) {
    std::optional<Ending> ending;
    const auto note = [&ending](Ending how) { ending = how; };

    QPointer<QWidget> dialog = navigator_.showDialog(panel({300, 200}), note);
    QPointer<QWidget> barrier = dialog->parentWidget();
    // Sent while the clock still stands at the moment of opening; a second later the same click
    // dismisses the dialog.
    QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(10, 10));
    runDeferredDeletes();
    ASSERT_FALSE(dialog.isNull()) << "a click as the dialog opens is the second of the click that "
                                     "opened it";
    clock_.advance(1s);
    // Sent to the barrier itself at a point inside the dialog, so the barrier has to judge by
    // position. The dialog's geometry is already in the barrier's coordinates, being its child.
    QTest::mouseClick(barrier, Qt::LeftButton, {}, dialog->geometry().center());
    runDeferredDeletes();
    ASSERT_FALSE(dialog.isNull()) << "a click on the dialog itself keeps it open";
    QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(10, 10));
    runDeferredDeletes();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(barrier.isNull());
    EXPECT_EQ(ending, Ending::Dismissed);
    EXPECT_EQ(navigator_.topDialog(), nullptr);

    // Cleared before each further dialog, so that an ending left over from the last one cannot
    // satisfy the next check.
    ending.reset();
    dialog = navigator_.showDialog(panel({300, 200}), note);
    // The clock has not moved since this dialog opened: the wait that holds back clicks does not
    // hold back a fresh Escape.
    QTest::keyClick(dialog, Qt::Key_Escape);
    runDeferredDeletes();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(ending, Ending::Dismissed);

    ending.reset();
    dialog = navigator_.showDialog(panel({300, 200}), note);
    // Closing from within is reported as Closed, which lets the caller tell a finished dialog from
    // one that was dismissed.
    dialog->close();
    runDeferredDeletes();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(ending, Ending::Closed);
}

TEST_F(NavigatorTest, WithADialogOpenTheKeyboardReachesNothingBeneathIt) {
    FieldsDialog page(1);
    QLineEdit* beneath = page.fields[0];
    int shortcutsFired = 0;
    auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), page.widget.get());
    QObject::connect(save, &QShortcut::activated, [&shortcutsFired] { ++shortcutsFired; });
    navigator_.replace(std::move(page.widget), 0ms);
    beneath->setFocus();
    // Shows that the shortcut works at all; without this, a count that stays at 1 later would
    // prove nothing.
    QTest::keyClick(beneath, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(shortcutsFired, 1) << "the shortcut works while no dialog is open";

    FieldsDialog form(2);
    const auto fields = form.fields;
    QWidget* dialog = navigator_.showDialog(std::move(form.widget));
    EXPECT_TRUE(dialog->hasFocus()) << "the focus moves into the dialog";

    // The focus starts on the dialog widget itself, so the first Tab leads to the first field and
    // the third one wraps round to it again.
    QTest::keyClick(dialog, Qt::Key_Tab);
    EXPECT_TRUE(fields[0]->hasFocus());
    QTest::keyClick(fields[0], Qt::Key_Tab);
    EXPECT_TRUE(fields[1]->hasFocus());
    QTest::keyClick(fields[1], Qt::Key_Tab);
    EXPECT_TRUE(fields[0]->hasFocus()) << "Tab cycles within the dialog";
    QTest::keyClick(fields[0], Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(fields[1]->hasFocus());

    // Sent straight to the field beneath, as if it still had the keyboard. Moving the focus is not
    // enough to stop this; the navigator has to withhold the keys as well.
    QTest::keyClicks(beneath, "typed");
    QTest::keyClick(beneath, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(beneath->text(), "");
    EXPECT_EQ(shortcutsFired, 1);
    EXPECT_TRUE(dialog->isAncestorOf(QApplication::focusWidget()))
        << "a key meant for the screen beneath gives the keyboard back to the dialog";

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    runDeferredDeletes();
    EXPECT_EQ(navigator_.topDialog(), nullptr);
    EXPECT_TRUE(beneath->hasFocus()) << "the focus returns to where it was";
    QTest::keyClick(beneath, Qt::Key_S, Qt::ControlModifier);
    // The count moves from 1 to 2, so the block on the shortcut ends with the dialog.
    EXPECT_EQ(shortcutsFired, 2);
}

TEST_F(NavigatorTest, StackedDialogsOnlyTheTopOneTakesInput) {
    FieldsDialog lowerForm(1);
    QLineEdit* lowerField = lowerForm.fields[0];
    QPointer<QWidget> lower = navigator_.showDialog(std::move(lowerForm.widget));
    // Gives the lower dialog a focused field, which is where the focus must return when the upper
    // one closes.
    lowerField->setFocus();

    FieldsDialog upperForm(1);
    QLineEdit* upperField = upperForm.fields[0];
    QPointer<QWidget> upper = navigator_.showDialog(std::move(upperForm.widget));
    EXPECT_EQ(navigator_.topDialog(), upper.data());
    QWidget* upperBarrier = upper->parentWidget();
    // Both dialogs are centred, so childAt() finds the upper dialog or something inside it; asking
    // for an ancestor accepts either.
    EXPECT_TRUE(upperBarrier->isAncestorOf(navigator_.childAt(lower->geometry().center())))
        << "the upper barrier covers the lower dialog";

    QTest::keyClicks(lowerField, "lower");
    EXPECT_EQ(lowerField->text(), "");
    QTest::keyClick(upper, Qt::Key_Tab);
    QTest::keyClicks(upperField, "upper");
    EXPECT_EQ(upperField->text(), "upper");

    QTest::keyClick(upperField, Qt::Key_Escape);
    runDeferredDeletes();
    EXPECT_TRUE(upper.isNull());
    ASSERT_EQ(navigator_.topDialog(), lower.data()) << "Escape closes the top dialog only";
    EXPECT_TRUE(lowerField->hasFocus());
    // The same keys that were lost while the upper dialog was open now arrive, so the lower dialog
    // takes input again.
    QTest::keyClicks(lowerField, "lower");
    EXPECT_EQ(lowerField->text(), "lower");
}

TEST_F(NavigatorTest, HidingTheWindowLeavesTheDialogOpen) {
    QPointer<QWidget> dialog = navigator_.showDialog(panel({300, 200}));
    // Hiding a window also sends hide events to its visible children; the dialog must not take
    // that for being closed.
    navigator_.hide();
    navigator_.show();
    runDeferredDeletes();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
}

}  // namespace
}  // namespace zephron
