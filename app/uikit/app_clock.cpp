#include "uikit/app_clock.h"

#include <QTimer>
#include <algorithm>

namespace zephron {
namespace {

using namespace std::chrono_literals;

// 60 frames a second, the rate of common displays.
constexpr std::chrono::milliseconds kFrameInterval = 16ms;

class SystemTimer final : public RunningTimer {
  public:
    SystemTimer(std::chrono::milliseconds period, Qt::TimerType type, std::function<void()> tick)
        : timer_(new QTimer) {
        timer_->setTimerType(type);
        QObject::connect(timer_, &QTimer::timeout, std::move(tick));
        timer_->start(period);
    }
    // A timer is often ended from its own tick (an animation reaching its end), so the QTimer
    // goes once that tick has returned.
    ~SystemTimer() override {
        timer_->stop();
        timer_->deleteLater();
    }

  private:
    QTimer* timer_;
};

// Waits for a moment of the wall clock in steps of at most an hour, looking at the clock again
// after each, so that a changed system time or a suspended machine delays it by an hour at most.
class WallClockTimer final : public RunningTimer {
  public:
    WallClockTimer(LocalDateTime moment, std::function<void()> fire)
        : moment_(moment), fire_(std::move(fire)), timer_(new QTimer) {
        timer_->setSingleShot(true);
        timer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer_, &QTimer::timeout, [this] { wait(); });
        // The first look comes from the event loop too, so that `fire` never runs inside once().
        timer_->start(0);
    }
    ~WallClockTimer() override {
        timer_->stop();
        timer_->deleteLater();
    }

  private:
    static constexpr std::chrono::milliseconds kLongestStep = 1h;

    void wait() {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(moment_ - localNow());
        if (left < 0ms) {
            // Fired once; the call may end this timer.
            const std::function<void()> fire = std::move(fire_);
            fire();
            return;
        }
        // One millisecond on, so that the moment itself has passed when the timer fires.
        timer_->start(std::min(left + 1ms, kLongestStep));
    }

    LocalDateTime moment_;
    std::function<void()> fire_;
    QTimer* timer_;
};

class SystemClock final : public AppClock {
  public:
    LocalDateTime now() const override { return localNow(); }

    std::chrono::milliseconds steadyTime() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }

    std::unique_ptr<RunningTimer> every(std::chrono::milliseconds period,
                                        std::function<void()> tick) override {
        return std::make_unique<SystemTimer>(period, Qt::CoarseTimer, std::move(tick));
    }

    std::unique_ptr<RunningTimer> everyFrame(std::function<void()> frame) override {
        return std::make_unique<SystemTimer>(kFrameInterval, Qt::PreciseTimer, std::move(frame));
    }

    std::unique_ptr<RunningTimer> once(LocalDateTime moment, std::function<void()> fire) override {
        return std::make_unique<WallClockTimer>(moment, std::move(fire));
    }
};

AppClock*& installedClock() {
    static SystemClock system;
    static AppClock* installed = &system;
    return installed;
}

std::uint64_t& epoch() {
    static std::uint64_t count = 0;
    return count;
}

}  // namespace

AppClock& appClock() { return *installedClock(); }

std::uint64_t appClockEpoch() { return epoch(); }

ScopedAppClock::ScopedAppClock(AppClock& clock) : previous_(installedClock()) {
    installedClock() = &clock;
    ++epoch();
}

ScopedAppClock::~ScopedAppClock() {
    installedClock() = previous_;
    ++epoch();
}

}  // namespace zephron
