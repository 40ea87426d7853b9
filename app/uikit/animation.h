#pragma once
// A run from 0 to 1 over a fixed duration on the app clock, with an easing curve, calling back at
// every display frame while it runs so that its widget can redraw. Values are worked out from the
// clock at the moment they are asked for; nothing ticks while the animation stands still.

#include <QEasingCurve>
#include <chrono>
#include <functional>
#include <memory>

#include "uikit/app_clock.h"

namespace zephron {

class Animation {
  public:
    explicit Animation(std::chrono::milliseconds duration,
                       QEasingCurve easing = QEasingCurve(QEasingCurve::Linear));

    // Called at every frame while the animation runs, and once more when it ends.
    void onFrame(std::function<void()> frame) { onFrame_ = std::move(frame); }
    // Called once the run has reached its end (not when it is stopped or restarted).
    void onFinished(std::function<void()> finished) { onFinished_ = std::move(finished); }

    // Runs from t = 0; a run under way starts again.
    void start();
    // Stands still where it is.
    void stop();
    bool isRunning() const { return frames_ != nullptr; }

    // Linear progress t: 0 before the first start, 1 once a run has ended.
    double progress() const;
    // The eased value at progress().
    double value() const { return easing_.valueForProgress(progress()); }
    std::chrono::milliseconds duration() const { return duration_; }

  private:
    void frame();

    std::chrono::milliseconds duration_;
    QEasingCurve easing_;
    std::chrono::milliseconds startedAt_{0};
    double stoppedAt_ = 0;
    std::unique_ptr<RunningTimer> frames_;
    std::function<void()> onFrame_;
    std::function<void()> onFinished_;
};

}  // namespace zephron
