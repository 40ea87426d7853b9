#pragma once
// The application's one window: frameless, titled "ZEPHRON-todoapplication", holding the
// navigator whose first screen is the home screen. The window stays hidden until its first
// frame has been drawn; the window-ready hook then shows it maximised. Closing it first waits
// for the store's queued writes to reach the operating system, so nothing just done is lost.

#include <QWidget>
#include <memory>

#include "shell/navigator.h"

namespace zephron {

class FrameCanvas;

class MyApp final : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* kTitle = "ZEPHRON-todoapplication";

    explicit MyApp(std::unique_ptr<QWidget> home);

    Navigator& navigator() const { return *navigator_; }

    // Draws the first frame into a canvas taken from `canvas` while the window is still hidden,
    // at the size of the screen's available area, which a maximised frameless window fills.
    // Once it is drawn the window-ready hook runs from the event loop and shows the window
    // maximised.
    void present(FrameCanvas& canvas);

  signals:
    // Emitted once, when the first frame has been drawn.
    void firstFrameDrawn();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void onWindowReady();

    Navigator* navigator_;
    bool firstFrameDone_ = false;
};

}  // namespace zephron
