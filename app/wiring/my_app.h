#pragma once
// The application's one window: frameless, titled "ZEPHRON-todoapplication", holding the
// navigator whose first screen is the home screen. It is shown maximised, with its content laid
// out once, at the size it is shown at; restoring it gives a normal window centred on its
// screen. Closing it first waits for the store's queued writes to reach the operating system, so
// nothing just done is lost.

#include <QWidget>
#include <memory>

#include "uikit/accessibility.h"
#include "uikit/navigator.h"

namespace zephron {

class MyApp final : public QWidget, public AccessibleRole {
    Q_OBJECT
  public:
    QAccessible::Role accessibleRole() const override { return QAccessible::Window; }
    static constexpr const char* kTitle = "ZEPHRON-todoapplication";
    // The normal size the window restores to, on screens large enough for it.
    static constexpr QSize kRestoredSize{1280, 760};

    explicit MyApp(std::unique_ptr<QWidget> home);

    Navigator& navigator() const { return *navigator_; }

    // Where a window restored from maximised goes on a screen whose available area is
    // `available`: kRestoredSize, or less on a small screen, centred.
    static QRect restoredGeometry(const QRect& available);

    // Shows the window maximised on its screen. Until the window manager has given it its
    // maximised size, the content keeps the size of the screen's available area, so that it is
    // laid out once, before the window appears.
    void showMaximisedOnScreen();

  signals:
    // Emitted once, at the first paint of the shown window.
    void firstFrameShown();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    Navigator* navigator_;
    bool contentSizeHeld_ = false;
    bool firstFrameShown_ = false;
};

}  // namespace zephron
