// A hover on a tag row of the home page, in and out again, with 200 tags of 10 tasks: every
// entry and exit rebuilds the page's content from the box and repaints what changed.

#include <benchmark/benchmark.h>
#include <zorv/zorv.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <vector>

#include "bench_data.h"
#include "features/home/ui/home.h"
#include "features/home/ui/tag_list.h"
#include "features/home/ui/tags_panel.h"
#include "median.h"
#include "shell/event_loop_wait.h"
#include "shell/qt_executor.h"
#include "shell/startup.h"

namespace zephron::bench {
namespace {

// Rows of the first screenful, entered in turn.
constexpr int kRowsEntered = 8;

void BM_HoverEnterAndLeaveOnATagRow(benchmark::State& state) {
    QTemporaryDir folder;
    // The store keeps the executor it first reported to, for every later run of this family.
    static QtExecutor executor;
    waitOnEventLoop(openStartupBoxes(folder.path().toStdString(), executor));
    waitOnEventLoop(writeBenchTags());
    HomePage page;
    page.resize(1920, 1080);
    page.show();
    QCoreApplication::processEvents();

    std::vector<double> samples;
    int next = 0;
    for (auto _ : state) {
        TagList* rows = page.tagsPanel()->list();
        const QPointF at = QRectF(rows->rowRect(next)).center();
        next = (next + 1) % kRowsEntered;
        const auto start = std::chrono::steady_clock::now();
        QMouseEvent enter(QEvent::MouseMove, at, rows->mapToGlobal(at), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(rows, &enter);
        QCoreApplication::processEvents();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(rows, &leave);
        QCoreApplication::processEvents();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        samples.push_back(elapsed.count() * 1e3);
    }
    state.counters["median_ms"] = median(samples);
    state.counters["rows"] = page.tagsPanel()->list()->rowCount();
    page.close();
    // The store outlives this function; its boxes must not outlive the executor and folder.
    for (const char* name : {"tags", "quotes", "user", "randomquote"}) {
        if (auto box = zorv::Zorv().getBoxWithoutCheckInternal(name)) waitOnEventLoop(box->close());
    }
}
BENCHMARK(BM_HoverEnterAndLeaveOnATagRow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);

}  // namespace
}  // namespace zephron::bench
