/*
 * Checks the main window from its construction through its maximised and restored states, and the
 * arithmetic behind the restored rectangle. The tests that show a window wait until it is exposed
 * before they read its geometry, because the platform may apply sizes later than the call that
 * asks for them. They then compare the window and the screen inside it with the available area.
 * The last test opens no window and feeds fixed rectangles to the static function that the restore
 * test also relies on.
 */
#include "wiring/my_app.h"

#include <gtest/gtest.h>

#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <vector>

#include "uikit/window_buttons.h"

namespace zephron {
namespace {

// A screen that notes the sizes it is laid out at.
class LayoutProbe : public QWidget {
  public:
    std::vector<QSize> sizes;

  protected:
    void resizeEvent(QResizeEvent* event) override {
        sizes.push_back(size());
        QWidget::resizeEvent(event);
    }
};

TEST(MyApp, IsAFramelessWindowWithTheApplicationsTitle) {
    MyApp app(std::make_unique<QWidget>());
    EXPECT_EQ(app.windowTitle(), "ZEPHRON-todoapplication");
    EXPECT_TRUE(app.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_NE(app.navigator().currentScreen(), nullptr);
}

TEST(MyApp, ShowsMaximisedWithItsContentLaidOutOnceAtTheShownSize) {
    auto home = std::make_unique<LayoutProbe>();
    // Taken before the move below, which hands the widget over to the window and leaves home
    // empty.
    LayoutProbe* probe = home.get();
    MyApp app(std::move(home));
    QSignalSpy shown(&app, &MyApp::firstFrameShown);
    EXPECT_FALSE(app.isVisible());

    app.showMaximisedOnScreen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.count() == 1; }));
    const QSize available = app.screen()->availableGeometry().size();
    EXPECT_TRUE(app.isMaximized());
    EXPECT_EQ(app.size(), available);
    // The whole list is compared, so an intermediate size or a second layout at the same size
    // fails too.
    EXPECT_EQ(probe->sizes, std::vector<QSize>{available})
        << "the restored size never reaches the content on the way to the maximised window";

    app.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.count(), 1) << "only the first frame is reported";
}

TEST(MyApp, RestoreGivesANormalWindowCentredOnTheScreenAndMaximiseComesBack) {
    MyApp app(std::make_unique<QWidget>());
    app.showMaximisedOnScreen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app));
    const QRect available = app.screen()->availableGeometry();

    toggleMaximised(&app);
    // Polled, since the window may reach its new geometry some time after the toggle.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return app.geometry() == MyApp::restoredGeometry(available);
    })) << "restored to "
        << app.geometry().width() << "x" << app.geometry().height();
    EXPECT_FALSE(app.isMaximized());
    EXPECT_EQ(app.navigator().currentScreen()->size(), app.size());

    toggleMaximised(&app);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.size() == available.size(); }));
    EXPECT_TRUE(app.isMaximized());
    EXPECT_EQ(app.navigator().currentScreen()->size(), available.size());
}

TEST(MyApp, TheRestoredWindowFitsEveryScreen) {
    const struct {
        QRect available;
        QRect restored;
    } cases[] = {
        {{0, 0, 1920, 1080}, {320, 160, 1280, 760}},
        {{0, 40, 1920, 1040}, {320, 180, 1280, 760}},           // a panel along the top
        {{1920, 0, 2560, 1440}, {1920 + 640, 340, 1280, 760}},  // a second screen
        {{0, 0, 1280, 720}, {96, 54, 1088, 612}},               // small: 85 % of it
    };
    // Centring by hand: (1920 - 1280) / 2 = 320 and (1080 - 760) / 2 = 160. A panel adds its
    // offset, 40 + (1040 - 760) / 2 = 180. On 1280x720 the size is 85 %, 1088x612, which leaves
    // margins of 96 and 54.
    for (const auto& c : cases) {
        EXPECT_EQ(MyApp::restoredGeometry(c.available), c.restored) << c.available.width();
    }
}

}  // namespace
}  // namespace zephron
