#include "uikit/app_clock.h"

#include <QTimer>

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
