// Find on the home page of a heavy user's 10,000 tags of 10 tasks: from a keystroke in Find's
// field to its results painted on screen (the query, the count, the rows), over a cycle of
// keystrokes that narrow and widen a tag's name ("Tag number 1" to "Tag number 1234" and back).
// Find is opened once first, which builds its index.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <array>
#include <chrono>
#include <vector>

#include "bench_data.h"
#include "bench_home_page.h"
#include "features/home/ui/find_overlay.h"
#include "features/home/ui/find_results.h"
#include "median.h"
#include "paint_probe.h"
#include "uikit/one_line_input.h"

namespace zephron::bench {
namespace {

constexpr std::array<const char*, 6> kTyped = {"Tag number 1",   "Tag number 12",
                                               "Tag number 123", "Tag number 1234",
                                               "Tag number 123", "Tag number 12"};

void BM_FindKeystrokeToPaintedResultsAmong100000Tasks(benchmark::State& state) {
    const BenchHomePage home(kManyTags, kTasksPerTag);
    home.page().openFind();
    QCoreApplication::processEvents();
    FindOverlay& find = *home.page().findOverlay();
    PaintCounter counter;
    find.results()->installEventFilter(&counter);
    std::vector<double> samples;
    std::size_t next = 0;
    for (auto _ : state) {
        const int paints = counter.paints;
        const auto start = std::chrono::steady_clock::now();
        find.field()->setText(QString::fromLatin1(kTyped[next]));
        paintedAfter(counter, paints);
        const double elapsed = millisecondsSince(start);
        state.SetIterationTime(elapsed / 1e3);
        samples.push_back(elapsed);
        next = (next + 1) % kTyped.size();
    }
    state.counters["median_ms"] = median(samples);
}
BENCHMARK(BM_FindKeystrokeToPaintedResultsAmong100000Tasks)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120);

}  // namespace
}  // namespace zephron::bench
