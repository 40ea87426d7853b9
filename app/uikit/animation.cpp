/*
 * Turns time elapsed on the app clock into a clamped progress from 0 to 1, with the frame timer's
 * existence marking a run under way.
 */
#include "uikit/animation.h"

#include <algorithm>

namespace zephron {

Animation::Animation(std::chrono::milliseconds duration, QEasingCurve easing)
    : duration_(duration), easing_(std::move(easing)) {}

void Animation::start() {
    startedAt_ = appClock().steadyTime();
    stoppedAt_ = 0;
    frames_ = appClock().everyFrame([this] { frame(); });
}

void Animation::stop() {
    // Read before the timer goes, since progress() returns the old stoppedAt_ once frames_ is
    // null.
    stoppedAt_ = progress();
    frames_.reset();
}

double Animation::progress() const {
    if (!frames_) return stoppedAt_;
    if (duration_.count() <= 0) return 1;
    const auto run = appClock().steadyTime() - startedAt_;
    return std::clamp(static_cast<double>(run.count()) / static_cast<double>(duration_.count()),
                      0.0, 1.0);
}

void Animation::frame() {
    const bool ended = progress() >= 1;
    // The run is closed before the callbacks, so onFinished_ can call start() again.
    if (ended) {
        stoppedAt_ = 1;
        frames_.reset();
    }
    if (onFrame_) onFrame_();
    if (ended && onFinished_) onFinished_();
}

}  // namespace zephron
