// One display frame of the home page (200 tags of 10 tasks) while the quick reminder types and
// the dial turns: the clock moves one frame on, the animations ask for their repaint, and the
// window paints what changed. What the user waits for at every frame; it must stay well inside a
// 60 Hz frame.
//
// The clock is a manual one, moved a frame at a time, so that every measured frame has both
// animations running: between frames (outside the timing) a finished turn is started again by
// entering the next row, and a finished typing by moving on to the reminder's next task.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <vector>

#include "bench_home_page.h"
#include "features/home/ui/quick_reminder.h"
#include "features/home/ui/zephron.h"
#include "manual_timing.h"
#include "median.h"
#include "records/local_time.h"
#include "uikit/manual_clock.h"

namespace zephron::bench {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kFrame{16};
constexpr int kRowsEntered = 8;

void BM_HomePageFrameWhileTheReminderTypesAndTheDialTurns(benchmark::State& state) {
    ManualClock clock(localNow());
    const ScopedAppClock inPlace(clock);
    const BenchHomePage home;
    const HomePage& page = home.page();
    std::chrono::milliseconds sinceTyping{0};
    int row = 0;
    std::vector<double> samples;
    for (auto _ : state) {
        if (!page.quickReminder()->isTyping()) {
            clock.advance(QuickReminder::kPeriod - sinceTyping);
            sinceTyping = 0ms;
        }
        if (!page.dial()->isTurning()) home.pointAt(row++ % kRowsEntered);
        QCoreApplication::processEvents();

        timeIteration(state, samples, [&] {
            clock.advance(kFrame);
            QCoreApplication::processEvents();
        });
        sinceTyping += kFrame;
    }
    state.counters["median_ms"] = median(samples);
}
BENCHMARK(BM_HomePageFrameWhileTheReminderTypesAndTheDialTurns)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);

// The same moment, with the whole page painted: what a frame costs when the window must paint
// all of itself (a resize, a restore) while both animations run.
void BM_WholeHomePagePaintWhileTheReminderTypesAndTheDialTurns(benchmark::State& state) {
    ManualClock clock(localNow());
    const ScopedAppClock inPlace(clock);
    const BenchHomePage home;
    HomePage& page = home.page();
    home.pointAt(0);
    clock.advance(250ms);
    std::vector<double> samples;
    for (auto _ : state) {
        timeIteration(state, samples, [&] { page.repaint(); });
    }
    state.counters["median_ms"] = median(samples);
}
BENCHMARK(BM_WholeHomePagePaintWhileTheReminderTypesAndTheDialTurns)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

}  // namespace
}  // namespace zephron::bench
