#pragma once
// Where the program takes its time from: the local wall clock that the deadline rules and the
// records' time stamps read, the steady time that animations run on, and the timers that drive
// them. A test or a tool installs a clock of its own (ManualClock), so that rules are judged at a
// fixed "now" and timers and animations move only when it says so.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "records/local_time.h"

namespace zephron {

// A running timer; it stops when the object goes.
class RunningTimer {
  public:
    virtual ~RunningTimer() = default;
};

class AppClock {
  public:
    virtual ~AppClock() = default;

    // The local wall-clock time now.
    virtual LocalDateTime now() const = 0;

    // Monotonic time for animations, from an arbitrary start.
    virtual std::chrono::milliseconds steadyTime() const = 0;

    // Calls `tick` every `period`, from the UI thread's event loop, until the timer goes. The first
    // call comes one period after this one.
    virtual std::unique_ptr<RunningTimer> every(std::chrono::milliseconds period,
                                                std::function<void()> tick) = 0;

    // Calls `frame` once per display frame, until the timer goes: what animations redraw on.
    virtual std::unique_ptr<RunningTimer> everyFrame(std::function<void()> frame) = 0;

    // Calls `fire` once, from the UI thread's event loop, as soon as now() is past `moment`
    // (at once when it already is), unless the timer goes first.
    virtual std::unique_ptr<RunningTimer> once(LocalDateTime moment,
                                               std::function<void()> fire) = 0;
};

// The clock in use: the system's, unless a ScopedAppClock has put another in place.
AppClock& appClock();

// Changes whenever a clock is put in place or taken away: steady times read under different
// values come from different clocks and cannot be compared.
std::uint64_t appClockEpoch();

// Puts `clock` in place for as long as this object lives, then restores the one before it.
class ScopedAppClock {
  public:
    explicit ScopedAppClock(AppClock& clock);
    ~ScopedAppClock();
    ScopedAppClock(const ScopedAppClock&) = delete;
    ScopedAppClock& operator=(const ScopedAppClock&) = delete;

  private:
    AppClock* previous_;
};

}  // namespace zephron
