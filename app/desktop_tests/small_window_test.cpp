// The program in a smaller window, as on a laptop: restored from maximised and sized by the
// window manager, looked at on the screen and used with the real pointer.

#include "desktop_fixture.h"

namespace zephron::desktop {
namespace {

class SmallWindowTest : public DesktopTest {
  protected:
    // Starts the program, restores its window and has the window manager size it.
    void startAt(QSize size) {
        start();
        ASSERT_TRUE(eventually([&] { return window_.isMaximised(); }));
        click(waitForElement("push button", "Restore"));
        ASSERT_TRUE(eventually([&] { return !window_.isMaximised(); }));
        ASSERT_TRUE(window_.resize(size)) << "the window stays at " << window_.geometry().width()
                                          << " x " << window_.geometry().height();
    }

    bool showsDialog(const QString& name) const {
        return atspi_
            ->find(application_,
                   [&](const AccessibleSnapshot& seen) {
                       return seen.role == "dialog" && seen.name == name;
                   })
            .has_value();
    }
};

// The rows of `image` holding a pixel that `ink` takes for text, as bands of neighbouring rows:
// each band's first and last row, and its leftmost and rightmost ink.
struct InkBand {
    int top;
    int bottom;
    int left;
    int right;
};
std::vector<InkBand> inkBands(const QImage& image, const std::function<bool(QColor)>& ink) {
    std::vector<InkBand> bands;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        int left = -1;
        int right = -1;
        for (int x = 0; x < image.width(); ++x) {
            if (!ink(image.pixelColor(x, y))) continue;
            if (left < 0) left = x;
            right = x;
        }
        if (left < 0) {
            inBand = false;
            continue;
        }
        if (!inBand) bands.push_back({y, y, left, right});
        InkBand& band = bands.back();
        band.bottom = y;
        band.left = std::min(band.left, left);
        band.right = std::max(band.right, right);
        inBand = true;
    }
    return bands;
}

TEST_F(SmallWindowTest, TheQuoteEditorsButtonsTakeTheirClicksBesideTheQuotesPicture) {
    seed(folder_.path(), {},
         {std::make_shared<QuotesModel>("It's hero time.", "assets/alien4.png",
                                        "2024-05-02 10:00:00.000")});
    startAt({1024, 640});
    click(waitForElement("push button", "Go to manage space"));
    click(waitForElementStartingWith("list item", "It's hero time."));
    waitForElement("dialog", "Edit Your Quote");
    click(waitForElement("push button", "close"));
    EXPECT_TRUE(eventually([&] { return !showsDialog("Edit Your Quote"); }))
        << "the click on \"close\" did not reach it";
}

TEST_F(SmallWindowTest, TheTagEditorOpensWithItsNameHintShowing) {
    startAt({1280, 760});
    click(waitForElement("push button", "Go to manage space"));
    click(waitForElement("push button", "add new tag"));
    const QRect name = atspi_->extents(waitForElement("text", "Tag name"));
    ASSERT_FALSE(name.isEmpty());
    // The hint, bright green at half opacity on the dark panel: a line of text, not a cursor.
    const auto hint = [](QColor seen) { return seen.green() > 80 && seen.red() < 60; };
    EXPECT_TRUE(eventually([&] {
        const std::vector<InkBand> bands = inkBands(grabScreen(name), hint);
        return !bands.empty() && bands.front().right - bands.front().left > name.width() / 3;
    })) << "no hint in the name input";
}

TEST_F(SmallWindowTest, NotificationsShowTheWholeDeadlineOnASecondLineWhereItDoesNotFitBeside) {
    seed(folder_.path(), {std::make_shared<TagModel>(
                             std::vector<std::shared_ptr<TaskModel>>{std::make_shared<TaskModel>(
                                 "Renew the passport", "2024-05-13 10:00", "none",
                                 "2024-05-01 09:00:00.000", false)},
                             "assets/rath_glow.png", "assets/rath_border.png",
                             "2024-05-01 09:00:00.000", "Errands", 1)});
    startAt({1280, 760});
    const Accessible entry = waitForElementStartingWith("list item", "task expired");
    EXPECT_EQ(atspi_->name(entry), "task expired 2024-05-13 10:00");
    // Red: the symbol and the label on the entry's first line, and on a line of its own below
    // them the deadline, reaching to the entry's right end.
    const auto red = [](QColor seen) { return seen.red() > 150 && seen.green() < 90; };
    std::vector<InkBand> lines;
    EXPECT_TRUE(eventually([&] {
        lines = inkBands(grabScreen(atspi_->extents(entry)), red);
        return lines.size() == 2;
    })) << lines.size()
        << " lines of red";
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_GT(lines[1].top, lines[0].bottom);
    EXPECT_GT(lines[1].right, lines[0].right);
}

}  // namespace
}  // namespace zephron::desktop
