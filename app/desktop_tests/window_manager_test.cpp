// What only a window manager shows: the window maximised at start, restored to a normal window
// centred on the screen and maximised again by its own button, minimised and brought back, and
// closed, each with the real pointer on the program's own buttons.

#include "desktop_fixture.h"

namespace zephron::desktop {
namespace {

TEST_F(DesktopTest, TheWindowButtonsMaximiseRestoreMinimiseAndCloseTheWindow) {
    start();
    const QSize screen = screenSize();
    ASSERT_TRUE(eventually([&] { return window_.isMaximised(); }))
        << window_.states().join(' ').toStdString();
    EXPECT_TRUE(eventually([&] { return window_.geometry().size() == screen; }));

    click(waitForElement("push button", "Restore"));
    ASSERT_TRUE(eventually([&] { return !window_.isMaximised(); }));
    QRect restored;
    EXPECT_TRUE(eventually([&] {
        restored = window_.geometry();
        return restored.width() < screen.width();
    }));
    EXPECT_LT(restored.height(), screen.height());
    const QPoint middle = QRect(QPoint(), screen).center();
    EXPECT_LE((restored.center() - middle).manhattanLength(), 2) << "centred on the screen";

    click(waitForElement("push button", "Maximise"));
    ASSERT_TRUE(eventually([&] { return window_.isMaximised(); }));
    EXPECT_TRUE(eventually([&] { return window_.geometry().size() == screen; }));

    click(waitForElement("push button", "Minimise"));
    ASSERT_TRUE(eventually([&] { return window_.isMinimised(); }));
    window_.activate();
    ASSERT_TRUE(eventually([&] { return !window_.isMinimised(); }));
    EXPECT_TRUE(window_.isMaximised()) << "it comes back as it was";

    click(waitForElement("push button", "Restore"));
    ASSERT_TRUE(eventually([&] { return !window_.isMaximised(); }));
    click(waitForElement("push button", "Close"));
    EXPECT_EQ(program_->waitForExit(), 0);
}

}  // namespace
}  // namespace zephron::desktop
