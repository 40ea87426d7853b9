// A hover on a tag row of the home page, in and out again, with 200 tags of 10 tasks: every
// entry and exit rebuilds the page's content from the box, hands the tag to the progress
// indicator (its alien pictures) and turns the dial, and the window repaints what changed.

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

void BM_HoverEnterAndLeaveOnATagRow(benchmark::State& state) {
    const BenchHomePage home;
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
BENCHMARK(BM_HoverEnterAndLeaveOnATagRow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(400);

}  // namespace
}  // namespace zephron::bench
