/*
 * Checks a picture that is rendered ahead on another thread for one size and rendered on request
 * for other sizes. CountingRender supplies the render function and writes the size into the
 * colour, so one pixel tells which size a picture was made for. Its counter tells whether a call
 * used a prepared picture or rendered again.
 */
#include "shell/prepared_image.h"

#include <gtest/gtest.h>

#include <QColor>
#include <atomic>
#include <thread>

namespace zephron {
namespace {

// Renders a picture filled with a colour that tells the size it was made for, noting where and
// how often it ran.
struct CountingRender {
    // Atomic because the render function runs on another thread than the one that reads the
    // results.
    std::atomic<int> calls{0};
    std::atomic<bool> ranOffThisThread{false};
    std::thread::id caller = std::this_thread::get_id();

    // The function returned keeps a pointer to this object, so the tests declare the counter
    // before the picture, which is then destroyed first.
    PreparedImage::Render render() {
        return [this](QSize size) {
            ++calls;
            if (std::this_thread::get_id() != caller) ranOffThisThread = true;
            QImage image(size, QImage::Format_RGB32);
            image.fill(QColor(size.width() % 256, size.height() % 256, 0));
            return image;
        };
    }
};

TEST(PreparedImage, RendersAheadOffTheCallingThreadAndOnceForASize) {
    CountingRender counter;
    PreparedImage picture(counter.render());
    picture.prepare({40, 30});
    picture.prepare({40, 30});
    // The render may still be going on here; image() has to wait for it rather than start a second
    // one, or the count below would be 2.
    const QImage& image = picture.image({40, 30});
    EXPECT_EQ(image.size(), QSize(40, 30));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(40, 30, 0));
    EXPECT_TRUE(counter.ranOffThisThread);
    picture.image({40, 30});
    EXPECT_EQ(counter.calls, 1);
}

TEST(PreparedImage, AnyOtherSizeIsRenderedWhenAskedFor) {
    CountingRender counter;
    PreparedImage picture(counter.render());
    EXPECT_EQ(picture.image({10, 20}).pixelColor(0, 0), QColor(10, 20, 0)) << "never prepared";
    picture.prepare({40, 30});
    EXPECT_EQ(picture.image({50, 60}).pixelColor(0, 0), QColor(50, 60, 0))
        << "prepared for another size";
    EXPECT_EQ(picture.image({50, 60}).size(), QSize(50, 60));
    picture.prepare({70, 80});
    picture.prepare({90, 100});
    EXPECT_EQ(picture.image({90, 100}).pixelColor(0, 0), QColor(90, 100, 0))
        << "the latest preparation wins";
}

TEST(PreparedImage, TakingHandsThePictureOverUnshared) {
    CountingRender counter;
    PreparedImage picture(counter.render());
    picture.prepare({40, 30});
    QImage taken = picture.take({40, 30});
    EXPECT_EQ(taken.pixelColor(0, 0), QColor(40, 30, 0));
    // Detached means that no other QImage shares the pixels, so take() must give up the picture's
    // own reference.
    EXPECT_TRUE(taken.isDetached()) << "drawing into it copies nothing";
    EXPECT_EQ(counter.calls, 1);

    EXPECT_EQ(picture.take({40, 30}).pixelColor(0, 0), QColor(40, 30, 0));
    EXPECT_EQ(counter.calls, 2) << "nothing is kept once taken";
}

}  // namespace
}  // namespace zephron
