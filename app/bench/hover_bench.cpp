// A hover on a tag row of the home page, in and out again: each entry and exit changes the
// row's look, hands the tag to the progress indicator (its alien pictures) and turns the dial,
// and the window repaints what changed. On the default data set (200 tags of 10 tasks), on a
// heavy user's 10,000 tags, and with a tag of 100,000 tasks among the rows entered.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <vector>

#include "bench_home_page.h"
#include "features/home/ui/tag_list.h"
#include "features/home/ui/tags_panel.h"
#include "manual_timing.h"
#include "median.h"

namespace zephron::bench {
namespace {

// Rows of the first screenful, entered in turn.
constexpr int kRowsEntered = 8;

void hoverRows(benchmark::State& state, const BenchHomePage& home) {
    std::vector<double> samples;
    int next = 0;
    for (auto _ : state) {
        const int row = next;
        next = (next + 1) % kRowsEntered;
        timeIteration(state, samples, [&] {
            home.pointAt(row);
            QCoreApplication::processEvents();
            home.leaveList();
            QCoreApplication::processEvents();
        });
    }
    state.counters["median_ms"] = median(samples);
    state.counters["rows"] = home.page().tagsPanel()->list()->rowCount();
}

void BM_HoverEnterAndLeaveOnATagRow(benchmark::State& state) { hoverRows(state, BenchHomePage()); }
BENCHMARK(BM_HoverEnterAndLeaveOnATagRow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(400);

void BM_HoverEnterAndLeaveOnATagRowOf10000(benchmark::State& state) {
    hoverRows(state, BenchHomePage(kManyTags));
}
BENCHMARK(BM_HoverEnterAndLeaveOnATagRowOf10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(400);

// The first row is a tag of 100,000 tasks, entered every eighth time.
void BM_HoverEnterAndLeaveWithATagOf100000Tasks(benchmark::State& state) {
    hoverRows(state, BenchHomePage(kTagCount, kTasksPerTag, kManyTasks));
}
BENCHMARK(BM_HoverEnterAndLeaveWithATagOf100000Tasks)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(400);

}  // namespace
}  // namespace zephron::bench
