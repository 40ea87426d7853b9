/*
 * Runs timers on a simulated clock: every(), everyFrame() and once() store an entry in timers_ and
 * return a handle whose destruction removes it. advance() repeatedly picks the earliest due entry,
 * moves time there through moveTo(), which runs the frame timers, and then runs the entry's own
 * callback. Callbacks may add or end timers, so fire() looks an entry up again by its id.
 */
#include "uikit/manual_clock.h"

#include <optional>
#include <vector>

namespace zephron {

class ManualClock::Timer final : public RunningTimer {
  public:
    Timer(ManualClock& clock, std::uint64_t id) : clock_(clock), id_(id) {}
    // Erasing an id already gone, as after a one-shot timer fired, does nothing. The clock must
    // outlive its handles.
    ~Timer() override { clock_.timers_.erase(id_); }

  private:
    ManualClock& clock_;
    std::uint64_t id_;
};

ManualClock::ManualClock(LocalDateTime start) : now_(start) {}

std::unique_ptr<RunningTimer> ManualClock::add(Due due) {
    const std::uint64_t id = nextId_++;
    timers_.emplace(id, std::move(due));
    return std::make_unique<Timer>(*this, id);
}

std::unique_ptr<RunningTimer> ManualClock::every(std::chrono::milliseconds period,
                                                 std::function<void()> tick) {
    return add({period, elapsed_ + period, std::move(tick)});
}

std::unique_ptr<RunningTimer> ManualClock::everyFrame(std::function<void()> frame) {
    return add({std::chrono::milliseconds::zero(), elapsed_, std::move(frame)});
}

// A moment exactly 2 ms ahead waits 3 ms, since reaching it is not yet passing it; one already
// past waits 0.
std::unique_ptr<RunningTimer> ManualClock::once(LocalDateTime moment, std::function<void()> fire) {
    using namespace std::chrono;
    // The first whole millisecond of steady time at which "now" lies past the moment.
    const milliseconds wait =
        moment < now_ ? 0ms : floor<milliseconds>(moment - now_) + milliseconds(1);
    return add({kOnce, elapsed_ + wait, std::move(fire)});
}

void ManualClock::fire(std::uint64_t id) {
    const auto found = timers_.find(id);
    if (found == timers_.end()) return;
    // Copied: the tick may end its own timer.
    const std::function<void()> tick = found->second.tick;
    tick();
}

void ManualClock::moveTo(std::chrono::milliseconds elapsed) {
    now_ += elapsed - elapsed_;
    elapsed_ = elapsed;
    // Ids are gathered first because a frame callback may change timers_; frame timers added
    // meanwhile wait for the next move.
    std::vector<std::uint64_t> frames;
    for (const auto& [id, due] : timers_) {
        if (due.period == std::chrono::milliseconds::zero()) frames.push_back(id);
    }
    for (const std::uint64_t id : frames) fire(id);
}

void ManualClock::advance(std::chrono::milliseconds step) {
    const std::chrono::milliseconds end = elapsed_ + step;
    for (;;) {
        std::optional<std::uint64_t> next;
        for (const auto& [id, due] : timers_) {
            if (due.period == std::chrono::milliseconds::zero() || due.at > end) continue;
            // On a tie the lower id, the timer created first, wins.
            if (!next || due.at < timers_.at(*next).at) next = id;
        }
        if (!next) break;
        Due& due = timers_.at(*next);
        const std::chrono::milliseconds at = due.at;
        if (due.period == kOnce) {
            // Fired at most once: the tick is taken out before it runs.
            const std::function<void()> tick = std::move(due.tick);
            timers_.erase(*next);
            moveTo(at);
            tick();
            continue;
        }
        // Set before any callback runs, since one may erase the entry `due` refers to. With a
        // period of 4 ms, advancing 10 ms from 0 fires at 4 and 8 and leaves 12 due.
        due.at += due.period;
        moveTo(at);
        fire(*next);
    }
    moveTo(end);
}

}  // namespace zephron
