// The start of the program to its first frame, against the start of an empty Qt window to its
// first frame, and the start on a heavy user's 10,000 tags against the start on 20 tags, each
// pair measured in this run the same way and alternating: from spawning app_start_probe until it
// reports its first frame on its output.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <vector>

#include "bench_data.h"
#include "median.h"

namespace zephron::bench {
namespace {

constexpr int kProbeTimeoutMs = 60000;

QString probePath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("app_start_probe"));
}

// Milliseconds from spawning the probe in `mode` until its first frame; negative on failure.
double timeToFirstFrame(const QString& mode, const QString& folder) {
    QProcess probe;
    probe.setWorkingDirectory(folder);
    const auto start = std::chrono::steady_clock::now();
    probe.start(probePath(), {mode});
    while (!probe.canReadLine()) {
        if (!probe.waitForReadyRead(kProbeTimeoutMs)) return -1;
    }
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - start;
    probe.waitForFinished(kProbeTimeoutMs);
    return probe.readLine().trimmed() == "first frame" ? elapsed.count() : -1;
}

// Writes the data set of `tags` tags into `folder`; false on failure.
bool seed(const QTemporaryDir& folder, int tags) {
    QProcess seed;
    seed.setWorkingDirectory(folder.path());
    seed.start(probePath(), {QStringLiteral("seed"), QString::number(tags)});
    return seed.waitForFinished(kProbeTimeoutMs * 5) && seed.exitCode() == 0;
}

void BM_StartToFirstFrameAgainstAnEmptyWindow(benchmark::State& state) {
    QTemporaryDir folder;
    if (!seed(folder, kTagCount)) {
        state.SkipWithError("app_start_probe could not write the data set");
        return;
    }
    std::vector<double> app;
    std::vector<double> empty;
    for (auto _ : state) {
        // Alternating keeps both measured under the same machine load.
        const double appMs = timeToFirstFrame(QStringLiteral("app"), folder.path());
        const double emptyMs = timeToFirstFrame(QStringLiteral("empty"), folder.path());
        if (appMs < 0 || emptyMs < 0) {
            state.SkipWithError("app_start_probe did not report a first frame");
            return;
        }
        app.push_back(appMs);
        empty.push_back(emptyMs);
        state.SetIterationTime(appMs / 1e3);
    }
    state.counters["app_median_ms"] = median(app);
    state.counters["empty_median_ms"] = median(empty);
    state.counters["ratio"] = median(app) / median(empty);
}
BENCHMARK(BM_StartToFirstFrameAgainstAnEmptyWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

void BM_StartToFirstFrameOn10000TagsAgainst20Tags(benchmark::State& state) {
    QTemporaryDir many;
    QTemporaryDir few;
    if (!seed(many, kManyTags) || !seed(few, kFewTags)) {
        state.SkipWithError("app_start_probe could not write the data sets");
        return;
    }
    std::vector<double> manyMs;
    std::vector<double> fewMs;
    for (auto _ : state) {
        const double manyTags = timeToFirstFrame(QStringLiteral("app"), many.path());
        const double fewTags = timeToFirstFrame(QStringLiteral("app"), few.path());
        if (manyTags < 0 || fewTags < 0) {
            state.SkipWithError("app_start_probe did not report a first frame");
            return;
        }
        manyMs.push_back(manyTags);
        fewMs.push_back(fewTags);
        state.SetIterationTime(manyTags / 1e3);
    }
    state.counters["many_median_ms"] = median(manyMs);
    state.counters["few_median_ms"] = median(fewMs);
    state.counters["ratio"] = median(manyMs) / median(fewMs);
}
BENCHMARK(BM_StartToFirstFrameOn10000TagsAgainst20Tags)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

}  // namespace
}  // namespace zephron::bench
