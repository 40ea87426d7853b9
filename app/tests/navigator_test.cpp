/*
 * Checks how the navigator swaps screens, stacks dialogs and disposes of both. Widgets are handed
 * over as unique_ptr and then watched through QPointer, which turns null once the widget is
 * deleted. Deletion is deferred, so a test calls runDeferredDeletes() before it expects null. A
 * duration of 0ms swaps screens without a transition, and leaving it out runs the default fade.
 */
#include "shell/navigator.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <memory>

#include "shell/dialog_barrier.h"
#include "widget_image.h"

namespace zephron {
namespace {

using namespace std::chrono_literals;

// processEvents() does not by itself carry out what deleteLater() queued, so those events are sent
// by name first; the second call handles whatever the deletions posted.
void runDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

std::unique_ptr<QWidget> panel(QSize size) {
    auto widget = std::make_unique<QWidget>();
    widget->setFixedSize(size);
    return widget;
}

class NavigatorTest : public ::testing::Test {
  protected:
    // A child counts as visible only when its window is shown, so the window is up before a test
    // looks at its screens or dialogs.
    NavigatorTest() {
        navigator_.resize(800, 600);
        navigator_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&navigator_));
    }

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
    runDeferredDeletes();
    EXPECT_TRUE(first.isNull());
}

TEST_F(NavigatorTest, ReplaceWithTransitionKeepsTheOldScreenUntilTheFadeEnds) {
    navigator_.replace(std::make_unique<QWidget>(), 0ms);
    QPointer<QWidget> first = navigator_.currentScreen();
    navigator_.replace(std::make_unique<QWidget>());
    QWidget* second = navigator_.currentScreen();

    // The deferred deletes are run first, so a screen that survives was not even queued for
    // deletion while the fade runs.
    runDeferredDeletes();
    EXPECT_FALSE(first.isNull());
    EXPECT_NE(second->graphicsEffect(), nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), 5000);
    // The fade works through an effect on the new screen, which must be gone by the time the old
    // screen is deleted.
    EXPECT_EQ(second->graphicsEffect(), nullptr);
}

TEST_F(NavigatorTest, ANewReplaceCompletesTheRunningTransition) {
    navigator_.replace(std::make_unique<QWidget>(), 0ms);
    QPointer<QWidget> first = navigator_.currentScreen();
    navigator_.replace(std::make_unique<QWidget>());
    QPointer<QWidget> second = navigator_.currentScreen();
    navigator_.replace(std::make_unique<QWidget>(), 0ms);
    runDeferredDeletes();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    // The one child left is the newest screen, so the interrupted transition left nothing behind
    // in the navigator.
    EXPECT_EQ(navigator_.children().size(), 1);
}

TEST_F(NavigatorTest, AScreenMayReplaceItselfFromItsOwnHandler) {
    navigator_.replace(std::make_unique<QWidget>(), 0ms);
    QPointer<QWidget> first = navigator_.currentScreen();
    // Deleting the screen inside its own event handler would crash; the navigator defers it.
    QObject::connect(&navigator_, &QObject::objectNameChanged, first,
                     [this] { navigator_.replace(std::make_unique<QWidget>(), 0ms); });
    // Setting the name emits objectNameChanged directly, so replace() runs inside this call, in a
    // handler whose context is the screen being replaced.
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
    // A 300 x 200 dialog centred in 800 x 600 starts at (250, 200), so the point (10, 10) lies on
    // the barrier.
    EXPECT_EQ(navigator_.childAt(10, 10), barrier);
    EXPECT_EQ(Navigator::of(dialog), &navigator_);
    EXPECT_EQ(Navigator::of(navigator_.currentScreen()), &navigator_);

    // The barrier dims what lies beneath with 54 % black.
    const QColor dim = paintedAlone(barrier).pixelColor(5, 5);
    // 54 % of 255 is 137.7, rounded to an alpha of 138.
    EXPECT_EQ(dim, QColor(0, 0, 0, 138));

    // A screen replaced while the dialog is open still comes in beneath it.
    navigator_.replace(std::make_unique<QWidget>(), 0ms);
    EXPECT_EQ(navigator_.childAt(10, 10), barrier);
}

TEST_F(NavigatorTest, AClickOnTheBarrierClosesTheDialog) {
    QPointer<QWidget> dialog = navigator_.showDialog(panel({300, 200}));
    QPointer<QWidget> barrier = dialog->parentWidget();

    // The click goes to the barrier at the dialog's position, so the barrier must tell by the
    // position that it is not meant to close.
    QTest::mouseClick(barrier, Qt::LeftButton, {}, dialog->geometry().center());
    runDeferredDeletes();
    ASSERT_FALSE(dialog.isNull()) << "a click on the dialog itself keeps it open";

    QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(10, 10));
    runDeferredDeletes();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(barrier.isNull());
    EXPECT_EQ(navigator_.topDialog(), nullptr);
}

TEST_F(NavigatorTest, TheDialogsOwnCloseTakesTheBarrierAway) {
    QPointer<QWidget> lower = navigator_.showDialog(panel({300, 200}));
    QPointer<QWidget> upper = navigator_.showDialog(panel({100, 100}));
    EXPECT_EQ(navigator_.topDialog(), upper.data());

    upper->close();
    // The upper dialog leaves the stack as soon as it closes, before its deferred deletion has
    // run.
    EXPECT_EQ(navigator_.topDialog(), lower.data());
    runDeferredDeletes();
    EXPECT_TRUE(upper.isNull());
    ASSERT_FALSE(lower.isNull());
    EXPECT_TRUE(lower->isVisible());
}

TEST_F(NavigatorTest, HidingTheWindowLeavesTheDialogOpen) {
    QPointer<QWidget> dialog = navigator_.showDialog(panel({300, 200}));
    // Hiding a window also hides the dialog within it, which must not be taken for the dialog's
    // own close.
    navigator_.hide();
    navigator_.show();
    runDeferredDeletes();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
}

}  // namespace
}  // namespace zephron
