// The automatic backup of a heavy user's data (10,000 tags of 10 tasks) as the UI thread lives
// through it: while the store writes the snapshot on its worker, the pointer keeps entering and
// leaving tag rows of the home page, and the longest turn of the UI thread (a hover in and out
// with everything it posted) is what the user would feel as a stall. Each iteration is one
// snapshot; the family reports the longest turn seen over all of them and the median snapshot.

#include <benchmark/benchmark.h>
#include <zorv/zorv.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <vector>

#include "bench_home_page.h"
#include "median.h"

namespace zephron::bench {
namespace {

constexpr int kRowsEntered = 8;

void BM_LongestUiTurnWhileABackupOf10000TagsIsWritten(benchmark::State& state) {
    const BenchHomePage home(kManyTags);
    std::vector<double> snapshotsMs;
    double longestTurnMs = 0;
    int turns = 0;
    int row = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto written = zorv::Zorv().writeSnapshot(std::chrono::system_clock::now());
        while (!written.isReady()) {
            const auto turnStart = std::chrono::steady_clock::now();
            home.pointAt(row);
            QCoreApplication::processEvents();
            home.leaveList();
            QCoreApplication::processEvents();
            const std::chrono::duration<double, std::milli> turn =
                std::chrono::steady_clock::now() - turnStart;
            longestTurnMs = std::max(longestTurnMs, turn.count());
            row = (row + 1) % kRowsEntered;
            ++turns;
        }
        written.get();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        snapshotsMs.push_back(elapsed.count() * 1e3);
    }
    state.counters["longest_ui_turn_ms"] = longestTurnMs;
    state.counters["median_snapshot_ms"] = median(snapshotsMs);
    state.counters["ui_turns"] = turns;
}
BENCHMARK(BM_LongestUiTurnWhileABackupOf10000TagsIsWritten)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace zephron::bench
