/*
 * Drives the minimise, maximise and close buttons of a title strip with simulated mouse and
 * keyboard input, then checks the window's state and the buttons' painted pixels. The fixture
 * shows a real window, because the buttons act on the native window, and parks the pointer away
 * from them so that each test starts with the buttons at rest. Input is often followed by a run of
 * the event loop, since window and hover changes may arrive as later events. Tests that only look
 * at a button release the mouse outside it, so the press does not act on the window.
 */
#include "uikit/window_buttons.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "constants.h"
#include "uikit/title_strip.h"
#include "widget_image.h"

namespace zephron {
namespace {

// A top-level window carrying a title strip, shown off screen.
class WindowWithStrip : public ::testing::Test {
  protected:
    WindowWithStrip() : window_(std::make_unique<QWidget>()) {
        window_->setWindowFlag(Qt::FramelessWindowHint);
        auto* layout = new QVBoxLayout(window_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        strip_ = new TitleStrip;
        layout->addWidget(strip_);
        layout->addStretch();
        window_->resize(640, 400);
        window_->show();
        // EXPECT is used because a fatal ASSERT cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        // The pointer starts inside the window, away from the buttons.
        QTest::mouseMove(window_.get(), QPoint(40, 200));
    }

    WindowButton* button(WindowButtonKind kind) const {
        return strip_->windowButtons()->button(kind);
    }
    void click(WindowButtonKind kind) const {
        QTest::mouseClick(button(kind), Qt::LeftButton);
        // Lets the window's state change be delivered before the caller checks it.
        QCoreApplication::processEvents();
    }
    // The colour in the middle of a button's top edge, clear of its icon.
    QColor backgroundOf(WindowButtonKind kind) const {
        WindowButton* b = button(kind);
        // The button is painted alone, so a button without a background gives alpha 0 here, not
        // the colour of the strip behind it.
        return paintedAlone(b).pixelColor(b->width() / 2, 2);
    }
    // The first colour down the middle column that differs from the background: the icon's.
    QColor iconOf(WindowButtonKind kind) const {
        // Row 2 of the middle column counts as the background, so this works only while the icon
        // stays clear of that row. If no pixel differs, the background itself is returned, and a
        // comparison with the icon's colour then fails.
        WindowButton* b = button(kind);
        const QImage image = paintedAlone(b);
        const int x = b->width() / 2;
        const QColor background = image.pixelColor(x, 2);
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(x, y) != background) return image.pixelColor(x, y);
        }
        return background;
    }

    std::unique_ptr<QWidget> window_;
    // Owned by window_, which became its parent when the layout took it in.
    TitleStrip* strip_ = nullptr;
};

TEST_F(WindowWithStrip, ButtonsSitInOrderAtTheStripsRightEnd) {
    const QRect row = strip_->windowButtons()->geometry();
    // QRect::right() is the last pixel inside, so one is added to get the edge. The row ends 15
    // pixels inside the strip: at a width of 640, the edge is at 625.
    EXPECT_EQ(row.right() + 1, strip_->width() + 10 - 25);
    EXPECT_EQ(row.top(), 5);
    EXPECT_LT(button(WindowButtonKind::Minimise)->x(), button(WindowButtonKind::Maximise)->x());
    EXPECT_LT(button(WindowButtonKind::Maximise)->x(), button(WindowButtonKind::Close)->x());
}

TEST_F(WindowWithStrip, MaximiseTogglesBetweenMaximisedAndRestoredAndIsNamedForWhatItDoes) {
    // Asks for the name afresh at each call, so that it reflects the window's state at that
    // moment.
    const auto nameOf = [this](WindowButtonKind kind) {
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(button(kind));
        EXPECT_EQ(shown->role(), QAccessible::Button);
        return shown->text(QAccessible::Name);
    };
    EXPECT_EQ(nameOf(WindowButtonKind::Minimise), "Minimise");
    EXPECT_EQ(nameOf(WindowButtonKind::Maximise), "Maximise");
    EXPECT_EQ(nameOf(WindowButtonKind::Close), "Close");
    click(WindowButtonKind::Maximise);
    EXPECT_TRUE(window_->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(nameOf(WindowButtonKind::Maximise), "Restore");
    click(WindowButtonKind::Maximise);
    EXPECT_FALSE(window_->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(nameOf(WindowButtonKind::Maximise), "Maximise");
    click(WindowButtonKind::Maximise);
    EXPECT_TRUE(window_->windowState() & Qt::WindowMaximized);
}

TEST_F(WindowWithStrip, ButtonsAreReachedWithTabAndPressedWithEnterOrSpace) {
    WindowButton* maximise = button(WindowButtonKind::Maximise);
    EXPECT_TRUE(maximise->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(maximise->focusPolicy() & Qt::ClickFocus) << "a click leaves the focus alone";
    maximise->setFocus(Qt::TabFocusReason);
    QTest::keyClick(maximise, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window_->windowState() & Qt::WindowMaximized);
    QTest::keyClick(maximise, Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window_->windowState() & Qt::WindowMaximized);
}

TEST_F(WindowWithStrip, MinimiseMinimisesTheWindow) {
    click(WindowButtonKind::Minimise);
    EXPECT_TRUE(window_->windowState() & Qt::WindowMinimized);
}

TEST_F(WindowWithStrip, CloseClosesTheWindow) {
    click(WindowButtonKind::Close);
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(WindowWithStrip, DoubleClickOnTheStripLeavesTheWindowAsItIs) {
    const QPoint empty(40, 30);
    // The order in which Qt delivers a real double click: press, release, double click, release.
    QTest::mousePress(strip_, Qt::LeftButton, {}, empty);
    QTest::mouseRelease(strip_, Qt::LeftButton, {}, empty);
    QTest::mouseDClick(strip_, Qt::LeftButton, {}, empty);
    QTest::mouseRelease(strip_, Qt::LeftButton, {}, empty);
    QCoreApplication::processEvents();
    EXPECT_EQ(window_->windowState(), Qt::WindowNoState);
}

// Takes each button through rest, hover and press. Each must be back at rest before the loop moves
// on, and the window must be unchanged at the end, or a later button would be tested in another
// state.
TEST_F(WindowWithStrip, EveryButtonUsesTheSameColourSet) {
    for (auto kind :
         {WindowButtonKind::Minimise, WindowButtonKind::Maximise, WindowButtonKind::Close}) {
        WindowButton* b = button(kind);
        EXPECT_EQ(b->state(), WindowButton::State::Rest);
        EXPECT_EQ(backgroundOf(kind).alpha(), 0) << int(kind);

        QTest::mouseMove(b, b->rect().center());
        QCoreApplication::processEvents();
        EXPECT_EQ(b->state(), WindowButton::State::Hovered);
        EXPECT_EQ(backgroundOf(kind), bright_green) << int(kind);

        QTest::mousePress(b, Qt::LeftButton, {}, b->rect().center());
        EXPECT_EQ(b->state(), WindowButton::State::Pressed);
        EXPECT_EQ(backgroundOf(kind), QColor::fromRgba(0xFF202020)) << int(kind);

        // Released outside the button, so that nothing happens to the window.
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(-20, -20));
        QTest::mouseMove(strip_, QPoint(40, 30));
        QCoreApplication::processEvents();
        EXPECT_EQ(b->state(), WindowButton::State::Rest) << int(kind);
    }
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(window_->windowState(), Qt::WindowNoState);
}

// The icon is green at rest, white under the pointer and a light grey (240, 240, 240) while
// pressed.
TEST_F(WindowWithStrip, IconsTakeTheColourOfTheButtonsState) {
    // The line and the square are drawn without smoothing, so their pixels are exact.
    for (auto kind : {WindowButtonKind::Minimise, WindowButtonKind::Maximise}) {
        WindowButton* b = button(kind);
        EXPECT_EQ(iconOf(kind), green) << int(kind);
        QTest::mouseMove(b, b->rect().center());
        QCoreApplication::processEvents();
        EXPECT_EQ(iconOf(kind), QColor(Qt::white)) << int(kind);
        QTest::mousePress(b, Qt::LeftButton, {}, b->rect().center());
        EXPECT_EQ(iconOf(kind), QColor::fromRgba(0xFFF0F0F0)) << int(kind);
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(-20, -20));
        QTest::mouseMove(strip_, QPoint(40, 30));
    }
}

// A held button looks pressed only while the pointer is over it: dragging off returns it to rest,
// and dragging back on presses it again without a new click.
TEST_F(WindowWithStrip, APressedButtonDraggedOffShowsTheColoursOfWhereThePointerIs) {
    for (auto kind :
         {WindowButtonKind::Minimise, WindowButtonKind::Maximise, WindowButtonKind::Close}) {
        WindowButton* b = button(kind);
        QTest::mouseMove(b, b->rect().center());
        QTest::mousePress(b, Qt::LeftButton, {}, b->rect().center());
        ASSERT_EQ(b->state(), WindowButton::State::Pressed);

        // Dragged off with the button held: the pointer is over the strip.
        const QPoint off(-30, b->height() / 2);
        // Built by hand so that it reports the left button as held, and sent straight to the
        // button although the position, 30 pixels left of it, lies outside. This is how a widget
        // that holds the mouse during a drag receives its moves.
        QMouseEvent drag(QEvent::MouseMove, off, b->mapToGlobal(off), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(b, &drag);
        EXPECT_EQ(b->state(), WindowButton::State::Rest) << int(kind);
        EXPECT_EQ(backgroundOf(kind).alpha(), 0) << int(kind);
        EXPECT_EQ(iconOf(kind), green) << int(kind);

        // And back onto it, still held.
        const QPoint on = b->rect().center();
        QMouseEvent back(QEvent::MouseMove, on, b->mapToGlobal(on), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(b, &back);
        EXPECT_EQ(b->state(), WindowButton::State::Pressed) << int(kind);

        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(-20, -20));
        QTest::mouseMove(strip_, QPoint(40, 30));
    }
    EXPECT_TRUE(window_->isVisible());
}

TEST_F(WindowWithStrip, TheCrossIsAsCrispAsTheLineAndTheSquare) {
    // Every pixel of an icon is either the button's background or the icon's colour in full.
    const auto iconPixels = [this](WindowButtonKind kind, QColor icon) {
        const QImage image = paintedAlone(button(kind));
        int full = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // At rest the background is fully transparent, so what remains is the icon. A
                // smoothed edge would leave a pixel of another colour or partial alpha and fail
                // the comparison.
                if (pixel.alpha() == 0) continue;
                EXPECT_EQ(pixel, icon) << int(kind) << " at " << x << ", " << y;
                ++full;
            }
        }
        return full;
    };
    const int line = iconPixels(WindowButtonKind::Minimise, green);
    const int cross = iconPixels(WindowButtonKind::Close, green);
    EXPECT_GE(line, 10);
    // Diagonals of an odd length share their centre pixel, hence the one taken off: a line of 11
    // needs at least 21 pixels.
    EXPECT_GE(cross, 2 * line - 1) << "two diagonals as long as the line";
    WindowButton* close = button(WindowButtonKind::Close);
    QTest::mouseMove(close, close->rect().center());
    const QImage hovered = paintedAlone(close);
    int white = 0;
    for (int y = 0; y < hovered.height(); ++y) {
        // The hovered background is opaque, so alpha no longer separates the icon; the white
        // pixels are counted instead. Each match adds one.
        for (int x = 0; x < hovered.width(); ++x) white += hovered.pixelColor(x, y) == Qt::white;
    }
    EXPECT_EQ(white, cross) << "under the pointer the cross is white in full";
}

// Having the focus is not enough for an outline: it also depends on whether the keyboard or the
// pointer was used last.
TEST_F(WindowWithStrip, TheFocusOutlineShowsOnceTheKeyboardIsUsed) {
    WindowButton* minimise = button(WindowButtonKind::Minimise);
    WindowButton* maximise = button(WindowButtonKind::Maximise);
    // The outline is looked for in the leftmost column at half height. It has the same colour as a
    // hovered background, so the pointer must stay off the buttons here.
    const auto leftEdge = [](WindowButton* b) {
        return paintedAlone(b).pixelColor(0, b->height() / 2);
    };
    QTest::mouseClick(window_.get(), Qt::LeftButton, {}, QPoint(40, 200));
    minimise->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_NE(leftEdge(minimise), bright_green) << "a focus the window gave shows no outline";

    // Tab both moves the focus to the next button and makes the keyboard the latest input.
    QTest::keyClick(minimise, Qt::Key_Tab);
    ASSERT_TRUE(maximise->hasFocus());
    EXPECT_EQ(leftEdge(maximise), bright_green);
    EXPECT_NE(leftEdge(minimise), bright_green);

    QTest::mouseClick(window_.get(), Qt::LeftButton, {}, QPoint(40, 200));
    EXPECT_NE(leftEdge(maximise), bright_green) << "the pointer was used last";
}

TEST(WindowButtons, DoNothingWithoutANativeWindow) {
    QWidget window;
    // Declared after its parent, so it is destroyed first and leaves the parent's children; the
    // parent would otherwise try to delete an object on the stack.
    WindowButtons buttons(&window);
    // Never shown, so there is no native window to act on.
    buttons.button(WindowButtonKind::Maximise)->click();
    buttons.button(WindowButtonKind::Minimise)->click();
    EXPECT_EQ(window.windowState(), Qt::WindowNoState);
    EXPECT_EQ(window.windowHandle(), nullptr);
}

}  // namespace
}  // namespace zephron
