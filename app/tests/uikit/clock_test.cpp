/*
 * Drives a hand-set clock and the animations that run on it, so time passes by advance() and not
 * by real waiting. The fixture puts its clock in place as the application clock, which is how an
 * Animation given no clock still follows clock_. Timers last while the handles from every() and
 * once() are held, so the tests keep those handles and count what is left with runningTimers().
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "uikit/animation.h"
#include "uikit/manual_clock.h"

namespace zephron {
namespace {

using namespace std::chrono_literals;

class ManualClockTest : public ::testing::Test {
  protected:
    // Stays declared above inPlace_, which is built from it: members are constructed in this order
    // and destroyed in reverse.
    ManualClock clock_{
        LocalDateTime{std::chrono::local_days{std::chrono::year{2024} / std::chrono::May / 13}}};
    ScopedAppClock inPlace_{clock_};
};

TEST_F(ManualClockTest, TimersFireAtTheirMomentsInOrderAndStopWithTheirHandle) {
    std::vector<std::string> fired;
    auto everyFive = clock_.every(5000ms, [&] { fired.push_back("5s"); });
    auto everyTwo = clock_.every(2000ms, [&] { fired.push_back("2s"); });
    // One short of 5000: the two-second timer was due at 2000 and 4000, the five-second one not
    // yet.
    clock_.advance(4999ms);
    EXPECT_EQ(fired, (std::vector<std::string>{"2s", "2s"}));
    clock_.advance(1ms);
    EXPECT_EQ(fired.back(), "5s");
    EXPECT_EQ(appClock().now() - clock_.now(), 0ms);

    everyTwo.reset();
    fired.clear();
    clock_.advance(10000ms);
    EXPECT_EQ(fired, (std::vector<std::string>{"5s", "5s"}));
    EXPECT_EQ(clock_.runningTimers(), 1u);
}

TEST_F(ManualClockTest, ATickMayEndItsOwnTimer) {
    int ticks = 0;
    std::unique_ptr<RunningTimer> timer;
    timer = clock_.every(100ms, [&] {
        ++ticks;
        // Destroys the handle while its own callback runs; the other nine moments within the 1000
        // ms must then bring no tick.
        timer.reset();
    });
    clock_.advance(1000ms);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(clock_.runningTimers(), 0u);
}

TEST_F(ManualClockTest, AOneShotTimerFiresOnceWhenNowIsPastItsMoment) {
    const LocalDateTime start = clock_.now();
    std::vector<std::string> fired;
    auto atNoon = clock_.once(start + 12h, [&] { fired.push_back("noon"); });
    auto passed = clock_.once(start - 1min, [&] { fired.push_back("passed"); });
    auto ended = clock_.once(start + 1h, [&] { fired.push_back("ended"); });
    ended.reset();

    clock_.advance(0ms);
    EXPECT_EQ(fired, (std::vector<std::string>{"passed"})) << "a passed moment fires at once";
    clock_.advance(12h);
    EXPECT_EQ(fired.size(), 1u) << "at the moment itself it has not passed";
    clock_.advance(1ms);
    EXPECT_EQ(fired, (std::vector<std::string>{"passed", "noon"}));
    clock_.advance(24h);
    EXPECT_EQ(fired.size(), 2u);
    // The handles of the two fired timers are still held here, yet a one-shot that has fired no
    // longer counts as running.
    EXPECT_EQ(clock_.runningTimers(), 0u);
}

TEST_F(ManualClockTest, AnimationsFollowTheClockAndStopTickingAtTheirEnd) {
    Animation linear(1000ms);
    int frames = 0;
    int finished = 0;
    linear.onFrame([&] { ++frames; });
    linear.onFinished([&] { ++finished; });
    EXPECT_EQ(linear.progress(), 0.0);

    linear.start();
    clock_.advance(250ms);
    EXPECT_DOUBLE_EQ(linear.progress(), 0.25);
    EXPECT_TRUE(linear.isRunning());
    clock_.advance(750ms);
    EXPECT_DOUBLE_EQ(linear.progress(), 1.0);
    EXPECT_FALSE(linear.isRunning());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(clock_.runningTimers(), 0u) << "nothing ticks while it stands still";

    // A restart begins from 0, and a stop stands still where it is.
    linear.start();
    clock_.advance(400ms);
    linear.start();
    EXPECT_DOUBLE_EQ(linear.progress(), 0.0);
    clock_.advance(100ms);
    linear.stop();
    clock_.advance(500ms);
    EXPECT_DOUBLE_EQ(linear.progress(), 0.1);
    EXPECT_EQ(finished, 1);
    EXPECT_GT(frames, 0);
}

TEST_F(ManualClockTest, EasedValuesFollowTheirCurve) {
    Animation eased(500ms, QEasingCurve(QEasingCurve::InOutCubic));
    eased.start();
    clock_.advance(125ms);
    // A quarter of the way, the cubic gives 4 × 0.25³ = 0.0625, well below the linear 0.25.
    EXPECT_LT(eased.value(), 0.25) << "slow at the start";
    clock_.advance(125ms);
    EXPECT_NEAR(eased.value(), 0.5, 1e-9);
}

}  // namespace
}  // namespace zephron
