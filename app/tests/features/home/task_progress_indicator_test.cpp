#include "features/home/ui/task_progress_indicator.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <optional>

#include "widget_image.h"

namespace zephron {
namespace {

TagProgress rath(std::int64_t pending, double progress) {
    return {"assets/rath_border.png", "assets/rath_glow.png", pending, progress};
}

// The rows, from the top, in which two pictures of the indicator differ left of its texts (which
// start 120 from its left).
std::vector<int> rowsThatDiffer(const QImage& a, const QImage& b) {
    std::vector<int> rows;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < 120; ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}

TEST(TaskProgressIndicator, ThePercentageIsCutTowardsZero) {
    const struct {
        double progress;
        int percent;
    } cases[] = {{0.0, 0}, {1.0 / 3, 33}, {2.0 / 3, 66}, {0.999, 99}, {1.0, 100}};
    for (const auto& c : cases) EXPECT_EQ(percentOf(c.progress), c.percent) << c.progress;
}

TEST(TaskProgressIndicator, ShowsThePercentageAndTasksLeftOfTheHoveredTagOrTheHint) {
    TaskProgressIndicator indicator;
    EXPECT_EQ(indicator.size(), QSize(350, 420));
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(&indicator);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(indicator.percentText(), "");
    EXPECT_EQ(indicator.captionText(), "click on watch\n to go to menu");
    EXPECT_EQ(shown->role(), QAccessible::StaticText);
    EXPECT_EQ(shown->text(QAccessible::Name), "click on watch to go to menu");

    indicator.showProgress(rath(1, 2.0 / 3));
    EXPECT_EQ(indicator.percentText(), "66%");
    EXPECT_EQ(indicator.captionText(), "1 tasks left");
    EXPECT_EQ(shown->text(QAccessible::Name), "66% DONE, 1 tasks left");

    indicator.showProgress(rath(0, 0.0));
    EXPECT_EQ(indicator.percentText(), "0%");
    EXPECT_EQ(indicator.captionText(), "0 tasks left");

    indicator.showProgress(std::nullopt);
    EXPECT_EQ(shown->text(QAccessible::Name), "click on watch to go to menu");
}

TEST(TaskProgressIndicator, TheGlowFillsABandEndingFortyFiveAboveTheAliensBoxBottom) {
    TaskProgressIndicator indicator;
    indicator.showProgress(rath(3, 0.0));
    const QImage outlineOnly = paintedAlone(&indicator);
    // The glow differs from the outline across the alien's body, so the rows that change are the
    // rows of the band that shows the glow: from 350 − 350·p − 45 down to 305 at most.
    for (const double progress : {0.3, 0.6}) {
        SCOPED_TRACE(progress);
        indicator.showProgress(rath(1, progress));
        const std::vector<int> rows = rowsThatDiffer(outlineOnly, paintedAlone(&indicator));
        ASSERT_FALSE(rows.empty());
        const int bandTop = static_cast<int>(350 - 350 * progress - 45);
        EXPECT_NEAR(rows.front(), bandTop, 1);
        EXPECT_LE(rows.back(), 305);
        EXPECT_GE(rows.back(), 280) << "the band reaches down to the alien's feet";
    }
    // At 0 % the band is empty: the same as an alien without a glow picture at all.
    indicator.showProgress(TagProgress{"assets/rath_border.png", "assets/missing.png", 3, 0.0});
    EXPECT_EQ(paintedAlone(&indicator), outlineOnly);
}

}  // namespace
}  // namespace zephron
