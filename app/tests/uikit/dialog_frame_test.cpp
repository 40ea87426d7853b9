/*
 * Checks the dialog frame from its geometry up to its painted pixels, then the button used in
 * dialogs. The clip path is compared point by point, while frames are opened through a real
 * Navigator, because their size, centring and closing depend on it. Painted results are read from
 * the image that paintedAlone() returns, at pixels chosen to lie on an edge, in a cut corner or on
 * the plain surface. The splash test runs on a manual clock, so its stages are reached by
 * advancing time.
 */
#include "uikit/dialog_frame.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "constants.h"
#include "uikit/dialog_button.h"
#include "uikit/manual_clock.h"
#include "uikit/navigator.h"
#include "widget_image.h"

namespace zephron {
namespace {

using namespace std::chrono_literals;

// Keeps the path's own order, the opening move included, so a comparison also checks the direction
// in which the outline is drawn.
std::vector<QPointF> pointsOf(const QPainterPath& path) {
    std::vector<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i) points.emplace_back(path.elementAt(i));
    return points;
}

TEST(ClipCorners, CutsTheTopRightAndBottomLeftCornersInProportionToTheSize) {
    struct Case {
        QSizeF size;
        qreal cutWidth, cutHeight;
    };
    // Both cuts are 15 % of their side: 700 × 0.15 = 105 and 500 × 0.15 = 75, then 900 × 0.15 =
    // 135 and 600 × 0.15 = 90.
    for (const Case& c : {Case{{700, 500}, 105, 75}, Case{{900, 600}, 135, 90}}) {
        SCOPED_TRACE(c.size.width());
        const qreal w = c.size.width(), h = c.size.height();
        // Runs from the top left down the left side, along the bottom, up the right side and back
        // along the top.
        const std::vector<QPointF> expected = {{0, 0}, {0, h - c.cutHeight}, {c.cutWidth, h},
                                               {w, h}, {w, c.cutHeight},     {w - c.cutWidth, 0},
                                               {0, 0}};
        EXPECT_EQ(pointsOf(ClipCorners().clip(c.size)), expected);
    }
}

TEST(ClipCorners, TheOutlineIsLeftOpenAtTheTopLeftCorner) {
    const QPainterPath path = ClipCorners().clip({700, 500});
    // One move and six lines, the last of which returns to the starting point. An ASSERT, since
    // the element accesses below need all seven to exist.
    ASSERT_EQ(path.elementCount(), 7);
    EXPECT_TRUE(path.elementAt(0).isMoveTo());
    for (int i = 1; i < 7; ++i) EXPECT_TRUE(path.elementAt(i).isLineTo());
    // Filled, it is the plate: the cut corners are outside, the square ones inside.
    EXPECT_TRUE(path.contains(QPointF(2, 2)));
    EXPECT_TRUE(path.contains(QPointF(698, 498)));
    EXPECT_FALSE(path.contains(QPointF(698, 2)));
    EXPECT_FALSE(path.contains(QPointF(2, 498)));
}

class DialogFrameTest : public ::testing::Test {
  protected:
    DialogFrameTest() {
        navigator_.resize(1000, 800);
        navigator_.show();
    }

    // A frame of 700 × 500 holding a label, shown as a dialog.
    DialogFrame* showFrame(const QString& text = QString()) {
        auto content = std::make_unique<QLabel>(text);
        content->setAlignment(Qt::AlignCenter);
        content->setStyleSheet(QStringLiteral("color: white; font-size: 40px;"));
        content->setAccessibleName(QStringLiteral("Example"));
        // The navigator takes over the frame and hands back a plain pointer to it; the cast holds
        // because the widget given to it was made as a DialogFrame.
        return static_cast<DialogFrame*>(navigator_.showDialog(
            std::make_unique<DialogFrame>(std::move(content), QSize(700, 500))));
    }

    // The clock and its scope come before the navigator, so they are in place when it is built and
    // outlast it when the fixture is destroyed.
    ManualClock clock_{LocalDateTime{}};
    ScopedAppClock clockInPlace_{clock_};
    Navigator navigator_;
};

TEST_F(DialogFrameTest, PaintsTranslucentBlackWithABrightGreenOutlineThatOverhangsByOnePixel) {
    DialogFrame* frame = showFrame();
    // The 700 × 500 panel plus one pixel of overhang on each side, which is also why the panel
    // starts at (1, 1) and not at the origin.
    EXPECT_EQ(frame->size(), QSize(702, 502));
    EXPECT_EQ(frame->panelRect(), QRect(1, 1, 700, 500));
    EXPECT_EQ(frame->content()->geometry(), frame->panelRect());
    EXPECT_EQ(frame->geometry().center(), navigator_.rect().center());

    const QImage image = paintedAlone(frame);
    // Inside: black at 70 %.
    EXPECT_EQ(image.pixelColor(350, 250), QColor(0, 0, 0, 179));
    // The outline's outer half lies on the overhang, its inner half on the panel's edge pixels.
    for (const QPoint edge : {QPoint(0, 200), QPoint(1, 200), QPoint(400, 501), QPoint(701, 300)}) {
        // Packs the point into one number for the trace: (701, 300) reads as 701300, and (0, 200)
        // as 200.
        SCOPED_TRACE(edge.x() * 1000 + edge.y());
        EXPECT_EQ(image.pixelColor(edge), bright_green);
    }
    // The top-left and bottom-right corners are square, the other two cut off. The outline is
    // open at the top left: its two ends stop there without a join.
    EXPECT_EQ(image.pixelColor(0, 1), bright_green);
    EXPECT_EQ(image.pixelColor(1, 0), bright_green);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(701, 501), bright_green) << "a mitred corner";
    // Where the stroke is drawn in two runs, on the bottom edge, it has no seam.
    EXPECT_EQ(image.pixelColor(351, 501), bright_green);
    EXPECT_EQ(image.pixelColor(351, 500), bright_green);
    // Both points lie well within the cut triangles, which are 105 wide and 75 high, so neither
    // the fill nor the outline reaches them.
    EXPECT_EQ(image.pixelColor(690, 10).alpha(), 0);
    EXPECT_EQ(image.pixelColor(10, 490).alpha(), 0);
}

TEST_F(DialogFrameTest, TheContentIsDrawnOverTheFrame) {
    // Full-block characters fill their whole cell, so the centre pixel is solid white whatever the
    // font's letter shapes, and black there would mean the frame was painted over its content.
    DialogFrame* frame = showFrame(QStringLiteral("\u2588\u2588\u2588"));
    const QImage image = paintedAlone(frame);
    const QPoint centre = frame->panelRect().center();
    EXPECT_EQ(image.pixelColor(centre), QColor(Qt::white));
}

TEST_F(DialogFrameTest, IsADialogNamedAfterItsContentThatTheContentCloses) {
    DialogFrame* frame = showFrame();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(frame);
    EXPECT_EQ(accessible->role(), QAccessible::Dialog);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Example");
    EXPECT_EQ(DialogFrame::of(frame->content()), frame);
    // The navigator stands outside any frame, so the lookup ends in null.
    EXPECT_EQ(DialogFrame::of(&navigator_), nullptr);

    DialogFrame::of(frame->content())->close();
    EXPECT_EQ(navigator_.topDialog(), nullptr);
}

TEST_F(DialogFrameTest, APanelSizedByTheWindowFollowsIt) {
    auto content = std::make_unique<QWidget>();
    auto* frame = static_cast<DialogFrame*>(navigator_.showDialog(std::make_unique<DialogFrame>(
        std::move(content), [](QSize available) { return QSize(900, available.height() - 118); })));
    // The function is handed the window's size: 800 − 118 = 682 here, and 900 − 118 = 782 after
    // the resize, with no new dialog shown in between.
    EXPECT_EQ(frame->panelRect().size(), QSize(900, 682));
    navigator_.resize(1000, 900);
    EXPECT_EQ(frame->panelRect().size(), QSize(900, 782));
    EXPECT_EQ(frame->geometry().center(), navigator_.rect().center());
}

TEST(DialogButton, IsAsWideAsItsLabelPlusTwentyOnEachSideAndThirtyHigh) {
    DialogButton button(QStringLiteral("delete"));
    // Measured with the button's own font, so the expected width stays right if another font is
    // substituted on the machine running the test.
    const int label = QFontMetrics(button.font()).horizontalAdvance(QStringLiteral("delete"));
    EXPECT_EQ(button.sizeHint(), QSize(label + 40, 30));
    EXPECT_EQ(button.font().family(), "Amiko");
    EXPECT_EQ(button.font().pixelSize(), 18);
}

TEST(DialogButton, PaintsAGradientFromBlackToTranslucentGreyInsideAThinBorder) {
    DialogButton button(QStringLiteral("save"));
    button.resize(button.sizeHint());
    const QImage image = paintedAlone(&button);
    const int w = button.width();
    // Left end black, right end grey at about 50 %, sampled between the border and the label.
    const QColor left = image.pixelColor(3, 15);
    const QColor right = image.pixelColor(w - 4, 15);
    EXPECT_LT(left.red(), 10);
    EXPECT_GT(left.alpha(), 240);
    EXPECT_NEAR(right.alpha(), 128, 10);
    EXPECT_NEAR(right.red(), 0x61, 12);
    EXPECT_EQ(right.red(), right.green()) << "grey";
    // The border: bright green at the middle of the top edge, nothing outside the rounded corner.
    const QColor border = image.pixelColor(w / 2, 0);
    EXPECT_GT(border.green(), 100);
    // Compares channels instead of an exact colour, because a thin line may be blended with what
    // lies beneath it.
    EXPECT_GT(border.green(), 4 * border.red());
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}

TEST(DialogButton, ActsOnClickEnterAndSpaceAndIsAnAccessibleButton) {
    DialogButton button(QStringLiteral("close"));
    button.resize(button.sizeHint());
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::keyClick(&button, Qt::Key_Return);
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(clicked.count(), 3);

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), "close");
    // The toolkit's press action, which releases the button after a real-time delay.
    EXPECT_TRUE(accessible->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
}

TEST(DialogButton, APressSplashesInkThatGrowsFadesAndStops) {
    ManualClock clock{LocalDateTime{}};
    ScopedAppClock inPlace{clock};
    DialogButton button(QStringLiteral("save"));
    button.resize(button.sizeHint());
    // Only a press: the button stays held while the ink spreads, until the release near the end.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 15));
    ASSERT_TRUE(button.splash().isRunning());
    EXPECT_EQ(button.splash().radius(), 0);
    clock.advance(135ms);
    const qreal growing = button.splash().radius();
    EXPECT_GT(growing, 0);
    EXPECT_EQ(button.splash().opacity(), 1);
    clock.advance(135ms);
    EXPECT_GT(button.splash().radius(), growing);
    // The farthest corner from the press at (5, 15): width − 5 across and 15 up or down, as the
    // button is 30 high. The radius must reach it by 270 ms.
    const qreal reach = std::hypot(button.width() - 5.0, 15.0);
    EXPECT_NEAR(button.splash().radius(), reach, 0.5) << "covers the button from the press";
    // Now 360 ms after the press, with the ink half faded; the next 90 ms bring it to 450, after
    // which no timer may be left.
    clock.advance(90ms);
    EXPECT_NEAR(button.splash().opacity(), 0.5, 0.01);
    clock.advance(90ms);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 15));
    EXPECT_FALSE(button.splash().isRunning());
    EXPECT_EQ(clock.runningTimers(), 0u);
}

}  // namespace
}  // namespace zephron
