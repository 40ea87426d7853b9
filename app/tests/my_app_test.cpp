/*
 * Checks the application's main window and how it first appears. The tests draw the first frame by
 * hand, with present() on a FrameCanvas, and then let processEvents() run what that frame left for
 * the event loop. A PaintProbe as home screen tells whether the frame reached it; the window owns
 * the probe, so the tests keep a plain pointer that is good while the window lives.
 */
#include "shell/my_app.h"

#include <gtest/gtest.h>

#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "shell/frame_canvas.h"

namespace zephron {
namespace {

// A screen that notes whether it has been painted.
class PaintProbe : public QWidget {
  public:
    bool painted = false;

  protected:
    void paintEvent(QPaintEvent*) override { painted = true; }
};

TEST(MyApp, IsAFramelessWindowWithTheApplicationsTitle) {
    MyApp app(std::make_unique<QWidget>());
    EXPECT_EQ(app.windowTitle(), "ZEPHRON-todoapplication");
    EXPECT_TRUE(app.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_NE(app.navigator().currentScreen(), nullptr);
}

TEST(MyApp, StaysHiddenUntilTheFirstFrameThenShowsMaximised) {
    auto home = std::make_unique<PaintProbe>();
    PaintProbe* probe = home.get();
    MyApp app(std::move(home));
    QSignalSpy firstFrame(&app, &MyApp::firstFrameDrawn);

    QCoreApplication::processEvents();
    EXPECT_FALSE(app.isVisible());
    EXPECT_EQ(firstFrame.count(), 0);

    FrameCanvas canvas(app.screen());
    app.present(canvas);
    EXPECT_EQ(firstFrame.count(), 1);
    EXPECT_TRUE(probe->painted) << "the home screen is part of the first frame";
    EXPECT_EQ(probe->size(), app.screen()->availableGeometry().size())
        << "the first frame is laid out at the size the window is shown at";
    EXPECT_FALSE(app.isVisible()) << "the hook runs after the frame, from the event loop";

    QCoreApplication::processEvents();
    EXPECT_TRUE(app.isVisible());
    EXPECT_TRUE(app.windowState() & Qt::WindowMaximized);

    // Later frames do not run the hook again.
    app.showNormal();
    // The window was taken out of the maximised state first, so a second run of the hook would
    // show by maximising it again.
    app.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(firstFrame.count(), 1);
    EXPECT_FALSE(app.windowState() & Qt::WindowMaximized);
}

TEST(MyApp, DrawsItsFirstFrameWhateverSizeTheCanvasWasPreparedFor) {
    auto home = std::make_unique<PaintProbe>();
    PaintProbe* probe = home.get();
    MyApp app(std::move(home));
    QSignalSpy firstFrame(&app, &MyApp::firstFrameDrawn);
    // No screen is given to the canvas, yet present() must still paint the home screen and signal
    // once, before the event loop runs.
    FrameCanvas unprepared(nullptr);
    app.present(unprepared);
    EXPECT_EQ(firstFrame.count(), 1);
    EXPECT_TRUE(probe->painted);
}

}  // namespace
}  // namespace zephron
