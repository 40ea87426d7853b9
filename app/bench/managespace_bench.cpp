// The manage-space screen with 1,000 tags and 1,000 quotes: opening it from the menu's "Manage
// Space" until its lists are painted on screen, and scrolling its quotes a page at a time until
// the rows that came into view are painted, which must not show the rows anew.

#include <benchmark/benchmark.h>
#include <zorv/zorv.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench_data.h"
#include "features/boxes/boxes.h"
#include "features/managespace/ui/manage_column.h"
#include "features/managespace/ui/managespace.h"
#include "features/menu/ui/menu.h"
#include "median.h"
#include "paint_probe.h"
#include "records/box_list.h"
#include "records/event_loop_wait.h"
#include "records/qt_executor.h"
#include "uikit/navigator.h"
#include "wiring/screens.h"
#include "wiring/startup.h"

namespace zephron::bench {
namespace {

using namespace std::chrono_literals;

constexpr int kRecords = 1000;

// The store on a fresh folder holding kRecords tags and kRecords quotes, and a window showing
// the menu.
class ManageSpaceBench {
  public:
    ManageSpaceBench() {
        waitOnEventLoop(openStartupBoxes(folder_.path(), benchExecutor()));
        auto tags = Boxes::getTags();
        auto quotes = Boxes::getQuotes();
        for (int i = 0; i < kRecords; ++i) {
            tags.add(std::make_shared<TagModel>(std::vector<std::shared_ptr<TaskModel>>{},
                                                "assets/rath_glow.png", "assets/rath_border.png",
                                                "2024-05-01 09:00:00.000",
                                                "Tag number " + std::to_string(i), 0));
            quotes.add(std::make_shared<QuotesModel>("Quote number " + std::to_string(i) +
                                                         ", long enough to be cut at the end of "
                                                         "its entry's box by an ellipsis",
                                                     "assets/alien3.png",
                                                     "2024-05-02 10:00:00.000"));
        }
        waitOnEventLoop(zorv::Zorv().flush());
        navigator_.resize(1920, 1080);
        navigator_.show();
        showMenu();
    }
    ~ManageSpaceBench() {
        navigator_.close();
        // The store outlives this object; its boxes must not outlive the executor and folder.
        waitOnEventLoop(closeListedBoxes());
    }

    void showMenu() {
        navigator_.replace(menuScreen(), 0ms);
        settle();
    }
    // Presses "Manage Space" on the menu and returns the new screen once its lists are painted.
    ManageSpacce& openManageSpace(PaintCounter& counter) {
        static_cast<MenuScreen*>(navigator_.currentScreen())
            ->entry(MenuScreen::Entry::ManageSpace)
            ->click();
        auto& screen = *static_cast<ManageSpacce*>(navigator_.currentScreen());
        screen.tagsColumn()->list()->installEventFilter(&counter);
        screen.quotesColumn()->list()->installEventFilter(&counter);
        paintedAfter(counter, 1);
        return screen;
    }

  private:
    static void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    QTemporaryDir folder_;
    Navigator navigator_;
};

void BM_OpenManageSpaceWith1000TagsAnd1000Quotes(benchmark::State& state) {
    ManageSpaceBench bench;
    std::vector<double> samples;
    int rows = 0;
    for (auto _ : state) {
        PaintCounter counter;
        const auto start = std::chrono::steady_clock::now();
        ManageSpacce& screen = bench.openManageSpace(counter);
        const double elapsed = millisecondsSince(start);
        state.SetIterationTime(elapsed / 1e3);
        samples.push_back(elapsed);
        state.PauseTiming();
        rows = screen.tagsColumn()->list()->rowCount() + screen.quotesColumn()->list()->rowCount();
        bench.showMenu();
        state.ResumeTiming();
    }
    state.counters["median_ms"] = median(samples);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_OpenManageSpaceWith1000TagsAnd1000Quotes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

void BM_ScrollManageSpaceQuotesByAPage(benchmark::State& state) {
    ManageSpaceBench bench;
    PaintCounter counter;
    ManageSpacce& screen = bench.openManageSpace(counter);
    RecordList* quotes = screen.quotesColumn()->list();
    QScrollBar* bar = screen.quotesColumn()->scrollArea()->verticalScrollBar();
    const std::uint64_t builds = quotes->builds();
    std::vector<double> samples;
    for (auto _ : state) {
        const int next = bar->value() + bar->pageStep();
        const int paints = counter.paints;
        const auto start = std::chrono::steady_clock::now();
        bar->setValue(next > bar->maximum() ? 0 : next);
        paintedAfter(counter, paints);
        const double elapsed = millisecondsSince(start);
        state.SetIterationTime(elapsed / 1e3);
        samples.push_back(elapsed);
    }
    state.counters["median_ms"] = median(samples);
    state.counters["rows_shown_anew"] = static_cast<double>(quotes->builds() - builds);
}
BENCHMARK(BM_ScrollManageSpaceQuotesByAPage)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

}  // namespace
}  // namespace zephron::bench
