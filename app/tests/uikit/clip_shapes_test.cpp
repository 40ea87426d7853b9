/*
 * Builds the path of each clipper for a given size and checks it without painting anything, by its
 * bounding rectangle, by points that must lie inside or outside, or by both. The tests share no
 * state, only the probe helper. The expected numbers follow from the size passed to clip, so a
 * changed size needs new ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "features/home/ui/quick_reminder.h"
#include "features/home/ui/quote_card.h"
#include "features/home/ui/task_progress_indicator.h"
#include "features/home/ui/zephron.h"
#include "features/menu/ui/menu_clippers.h"
#include "uikit/clip_bottom.h"

namespace zephron {
namespace {

struct Probe {
    QPointF point;
    bool inside;
};

// Goes on after a wrong point, so one run reports them all with their coordinates.
void expectProbes(const QPainterPath& path, const std::vector<Probe>& probes) {
    for (const Probe& probe : probes) {
        EXPECT_EQ(path.contains(probe.point), probe.inside)
            << "(" << probe.point.x() << ", " << probe.point.y() << ")";
    }
}

TEST(ClipBottom, KeepsAThinTriangleAlongTheBottomEdge) {
    const QPainterPath path = ClipBottom().clip({400, 43});
    EXPECT_EQ(path.fillRule(), Qt::WindingFill);
    // 0.14 × 43 = 6.02 high at the left end, running out to the bottom-right corner.
    EXPECT_NEAR(path.boundingRect().top(), 43 - 6.02, 1e-9);
    // The slanted edge is at 36.98 + 3.01 = 39.99 halfway along, so 39 is outside there, and at
    // about 42.98 for x = 399, so 42.5 is outside too.
    expectProbes(path, {{{1, 42}, true},
                        {{1, 37.5}, true},
                        {{1, 36.5}, false},
                        {{200, 42}, true},
                        {{200, 39}, false},
                        {{399, 42.5}, false},
                        {{200, 20}, false}});
}

TEST(LeftClipper, KeepsTheLeftNinetyEightPercent) {
    EXPECT_EQ(LeftClipper().clip({1000, 190}).boundingRect(), QRectF(0, 0, 980, 190));
}

TEST(RightClipper, CutsTheLeftEdgeAndRoundsTheRightCorners) {
    const QPainterPath path = RightClipper().clip({1000, 300});
    EXPECT_EQ(path.boundingRect(), QRectF(10, 0, 990, 300));
    expectProbes(path, {{{9, 150}, false},
                        {{11, 1}, true},  // left corners stay square
                        {{11, 299}, true},
                        {{998, 2}, false},  // right corners are rounded with radius 70
                        {{998, 298}, false},
                        {{998, 150}, true},
                        {{930, 1}, true}});
}

TEST(RightClipper, ShrinksTheRadiusOnALowBox) {
    // Two radii of 70 do not fit a 100-high right edge; both become 50.
    const QPainterPath path = RightClipper().clip({1000, 100});
    // The upper corner's centre is (950, 50). The point (999, 5) is about 66 away from it, beyond
    // the radius of 50, while (940, 1) lies under the straight part of the top edge.
    expectProbes(path, {{{999, 50}, true}, {{999, 5}, false}, {{940, 1}, true}});
}

TEST(CornerClipper, SlantsTheLeftEnd) {
    // On a 300-wide strip the top edge starts at 30 and the bottom edge at 0.
    const QPainterPath path = CornerClipper().clip({300, 100});
    // At half height the slant is at x = 15, between the probes at 10 and 20.
    expectProbes(path, {{{31, 1}, true},
                        {{29, 1}, false},
                        {{1, 99}, true},
                        {{10, 50}, false},  // left of the slant from (0, 100) to (30, 0)
                        {{20, 50}, true},
                        {{299, 1}, true}});
}

TEST(PercentClipper, KeepsABandEndingFortyFiveAboveTheBottom) {
    // The bottom stays at 350 − 45 = 305 and the height is the fraction of 350: for 0.5 that is
    // 175, so the top is at 130. A full band therefore starts above the box, at −45.
    const struct {
        double fraction;
        QRectF band;
    } cases[] = {
        {1.0, QRectF(0, -45, 200, 350)},
        {0.5, QRectF(0, 130, 200, 175)},
        {0.0, QRectF(0, 305, 200, 0)},
    };
    for (const auto& c : cases) {
        const QPainterPath path = PercentClipper(c.fraction).clip({200, 350});
        EXPECT_EQ(path.boundingRect(), c.band) << c.fraction;
    }
    // An empty band contains nothing, not even a point on its own line.
    EXPECT_FALSE(PercentClipper(0).clip({200, 350}).contains(QPointF(100, 305)));
}

TEST(ZephClippers, TheWedgeAddsTheUpperLeftTriangleToTheInnerOne) {
    const QSizeF square(100, 100);
    const QPainterPath inner = menu::ZephClipper2().clip(square);
    EXPECT_EQ(inner.boundingRect(), QRectF(0, 0, 100, 100));
    // The two wedge clippers must agree on the same points. Of these, only (10, 10) tells a wedge
    // from the inner shape.
    for (const QPainterPath& wedge :
         {ZephClipper().clip(square), menu::ZephClipper(0.8).clip(square)}) {
        expectProbes(wedge,
                     {{{10, 10}, true}, {{75, 75}, true}, {{90, 90}, false}, {{95, 40}, false}});
    }
    // The diagonal is where x + y = 100: (45, 45) adds up to 90 and is outside, (60, 60) to 120
    // and is inside.
    expectProbes(inner, {{{10, 10}, false},
                         {{75, 75}, true},
                         {{60, 60}, true},
                         {{45, 45}, false},  // just on the upper-left side of (0, 100)–(100, 0)
                         {{90, 90}, false}});
}

}  // namespace
}  // namespace zephron
