#pragma once
// A clock that moves only when told: "now" starts where it is set, and timers and animations
// move as the clock passes their moments, never with real time. Tests use it to check what a
// screen shows at a chosen moment; zephron-shots uses it to picture animations midway.
// Install it with ScopedAppClock. UI thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "uikit/app_clock.h"

namespace zephron {

class ManualClock final : public AppClock {
  public:
    explicit ManualClock(LocalDateTime start);
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    LocalDateTime now() const override { return now_; }
    std::chrono::milliseconds steadyTime() const override { return elapsed_; }
    std::unique_ptr<RunningTimer> every(std::chrono::milliseconds period,
                                        std::function<void()> tick) override;
    std::unique_ptr<RunningTimer> everyFrame(std::function<void()> frame) override;
    // Fires when advance() moves "now" past `moment`: at the next advance() when it already is.
    // setNow() does not move the moment the timer waits for.
    std::unique_ptr<RunningTimer> once(LocalDateTime moment, std::function<void()> fire) override;

    // Moves time on by `step`. Periodic timers fire at their due times, in order; frame timers
    // fire at each of those moments and at the end of the step.
    void advance(std::chrono::milliseconds step);
    // Sets "now" without moving steady time or firing anything (a new day, say).
    void setNow(LocalDateTime now) { now_ = now; }

    // How many timers of either kind are running.
    std::size_t runningTimers() const { return timers_.size(); }

  private:
    class Timer;
    static constexpr std::chrono::milliseconds kOnce{-1};
    struct Due {
        // Zero for a frame timer; kOnce for a timer that fires once.
        std::chrono::milliseconds period;
        std::chrono::milliseconds at;
        std::function<void()> tick;
    };

    std::unique_ptr<RunningTimer> add(Due due);
    // Moves to `elapsed` and runs the frame timers there.
    void moveTo(std::chrono::milliseconds elapsed);
    // Runs the timer `id` if it still exists; a tick may end any timer, its own included.
    void fire(std::uint64_t id);

    LocalDateTime now_;
    std::chrono::milliseconds elapsed_{0};
    std::uint64_t nextId_ = 0;
    std::map<std::uint64_t, Due> timers_;
};

}  // namespace zephron
