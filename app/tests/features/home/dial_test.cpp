#include <gtest/gtest.h>

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <numbers>

#include "constants.h"
#include "features/home/ui/zephron.h"
#include "uikit/manual_clock.h"
#include "widget_image.h"

namespace zephron {
namespace {

using namespace std::chrono_literals;

// The ease-in-out cubic through (0.42, 0) and (0.58, 1), solved for x by bisection.
double easedAt(double x) {
    const auto bezier = [](double s, double p1, double p2) {
        return 3 * (1 - s) * (1 - s) * s * p1 + 3 * (1 - s) * s * s * p2 + s * s * s;
    };
    double low = 0;
    double high = 1;
    for (int i = 0; i < 60; ++i) {
        const double mid = (low + high) / 2;
        (bezier(mid, 0.42, 0.58) < x ? low : high) = mid;
    }
    return bezier(low, 0, 1);
}

class DialTest : public ::testing::Test {
  protected:
    DialTest() { dial_.show(); }

    // A new description, as the home page makes on entering a tag row.
    void turn(bool clockwise) {
        dial_.setDescription({.turn = true, .clockwise = clockwise, .serial = ++serial_});
    }

    // Whether the pixel at `angle` degrees (clockwise from the top) on the dots' circle is the
    // dots' colour.
    bool dotAt(const QImage& image, double degrees) const {
        const double radians = degrees * std::numbers::pi / 180;
        const QPointF centre(75, 75);
        const QPointF at = centre + QPointF(70 * std::sin(radians), -70 * std::cos(radians));
        return image.pixelColor(at.toPoint()) == bright_green;
    }

    ManualClock clock_{LocalDateTime{}};
    ScopedAppClock inPlace_{clock_};
    ZephronWidget dial_;
    std::uint64_t serial_ = 0;
};

TEST_F(DialTest, StandsStillUntilADescriptionAsksForATurn) {
    EXPECT_EQ(dial_.angle(), 0);
    EXPECT_FALSE(dial_.isTurning());
    dial_.setDescription({.turn = false, .clockwise = true, .serial = 1});
    EXPECT_FALSE(dial_.isTurning());
    EXPECT_EQ(clock_.runningTimers(), 0u);

    dial_.setDescription({.turn = true, .clockwise = true, .serial = 2});
    clock_.advance(500ms);
    EXPECT_FALSE(dial_.isTurning());
    // Handed the same description again, as every rebuild of the page does: no turn.
    dial_.setDescription({.turn = true, .clockwise = true, .serial = 2});
    EXPECT_FALSE(dial_.isTurning());
}

TEST_F(DialTest, TurnsAQuarterIn500MsEasedAtBothEnds) {
    const struct {
        bool clockwise;
        std::chrono::milliseconds at;
        double fraction;  // of the quarter turn
    } cases[] = {
        {true, 0ms, 0},
        {true, 125ms, easedAt(0.25)},
        {true, 250ms, 0.5},
        {true, 400ms, easedAt(0.8)},
        {true, 500ms, 1},
        {true, 900ms, 1},
        {false, 125ms, easedAt(0.25)},
        {false, 250ms, 0.5},
        {false, 500ms, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.clockwise ? "clockwise " : "anticlockwise ") << c.at.count() << " ms");
        turn(c.clockwise);
        clock_.advance(c.at);
        EXPECT_NEAR(dial_.angle(), (c.clockwise ? 90 : -90) * c.fraction, 1e-3);
        EXPECT_EQ(dial_.isTurning(), c.at < 500ms);
        clock_.advance(500ms);
    }
    // Eased: slow at the start, fast in the middle.
    EXPECT_LT(easedAt(0.25), 0.15);
}

TEST_F(DialTest, ANewTurnStartsAgainFromNoughtInItsOwnDirection) {
    turn(true);
    clock_.advance(300ms);
    ASSERT_GT(dial_.angle(), 45);
    turn(false);
    EXPECT_EQ(dial_.angle(), 0);
    clock_.advance(250ms);
    EXPECT_NEAR(dial_.angle(), -45, 1e-3);
    clock_.advance(250ms);
    EXPECT_FALSE(dial_.isTurning());
    EXPECT_EQ(clock_.runningTimers(), 0u) << "nothing ticks once the turn has ended";
}

TEST_F(DialTest, TheDotsStandAtTheQuartersAndTurnWithTheBezel) {
    const QImage still = paintedAlone(&dial_);
    for (double quarter : {0, 90, 180, 270}) {
        EXPECT_TRUE(dotAt(still, quarter)) << quarter;
        EXPECT_FALSE(dotAt(still, quarter + 45)) << quarter + 45;
    }
    turn(true);
    clock_.advance(250ms);
    const QImage halfway = paintedAlone(&dial_);
    for (double quarter : {0, 90, 180, 270}) {
        EXPECT_FALSE(dotAt(halfway, quarter)) << quarter;
        EXPECT_TRUE(dotAt(halfway, quarter + 45)) << quarter + 45;
    }
    clock_.advance(250ms);
    // A whole quarter later the dots look as they did before the turn.
    EXPECT_EQ(paintedAlone(&dial_), still);

    turn(false);
    clock_.advance(125ms);
    const QImage anticlockwise = paintedAlone(&dial_);
    const double turned = -90 * easedAt(0.25);
    EXPECT_TRUE(dotAt(anticlockwise, turned));
    EXPECT_FALSE(dotAt(anticlockwise, -turned));
}

TEST_F(DialTest, TheFaceIsAGreenHourglassBetweenTwoBlackWedges) {
    const QImage image = paintedAlone(&dial_);
    const auto isGreen = [&](int x, int y) { return image.pixelColor(x, y) == green; };
    const auto isBlack = [&](int x, int y) { return image.pixelColor(x, y) == QColor(Qt::black); };
    // The face's centre row: green only about 20 wide in the middle, black either side.
    EXPECT_TRUE(isGreen(75, 75));
    EXPECT_TRUE(isGreen(67, 75));
    EXPECT_TRUE(isGreen(83, 75));
    EXPECT_TRUE(isBlack(62, 75));
    EXPECT_TRUE(isBlack(88, 75));
    EXPECT_TRUE(isBlack(30, 75));
    // Wide at the top and the bottom of the green disc.
    for (int y : {25, 125}) {
        EXPECT_TRUE(isGreen(55, y)) << y;
        EXPECT_TRUE(isGreen(95, y)) << y;
    }
}

TEST_F(DialTest, IsAButtonNamedForTheMenuThatTakesClicksOnItsDiscOnly) {
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(&dial_);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->role(), QAccessible::Button);
    EXPECT_EQ(shown->text(QAccessible::Name), "Menu");

    QSignalSpy clicked(&dial_, &ZephronWidget::clicked);
    QTest::mouseClick(&dial_, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(clicked.count(), 0) << "the corner lies outside the dial";
    QTest::mouseClick(&dial_, Qt::LeftButton, {}, QPoint(75, 75));
    EXPECT_EQ(clicked.count(), 1);
    dial_.setFocus();
    QTest::keyClick(&dial_, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 2);
    QTest::keyClick(&dial_, Qt::Key_Space);
    EXPECT_EQ(clicked.count(), 3);
    // Assistive technology presses it as a button (the toolkit's own press, which takes a moment).
    ASSERT_NE(shown->actionInterface(), nullptr);
    EXPECT_TRUE(shown->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
}

}  // namespace
}  // namespace zephron
