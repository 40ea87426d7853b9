// The tag editor on a tag of 500 tasks, and on a tag of 100,000: opening it until it is painted
// on screen and takes input, adding one task through its form until the list with the new task
// is painted (the save included), and undoing the deletion of a task until the list with the task
// back is painted. The editor opens over a home page in the window's navigator, as in the program.

#include <benchmark/benchmark.h>
#include <zorv/zorv.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <vector>

#include "bench_data.h"
#include "features/boxes/boxes.h"
#include "features/home/ui/home.h"
#include "features/tags/ui/add_task_button.h"
#include "features/tags/ui/tag_editor.h"
#include "features/tags/ui/tag_editor_state.h"
#include "features/tags/ui/tags.h"
#include "features/tags/ui/task_form.h"
#include "median.h"
#include "paint_probe.h"
#include "records/box_list.h"
#include "records/change_history.h"
#include "records/event_loop_wait.h"
#include "records/qt_executor.h"
#include "uikit/dialog_frame.h"
#include "uikit/navigator.h"
#include "uikit/text_link.h"
#include "wiring/screens.h"
#include "wiring/startup.h"

namespace zephron::bench {
namespace {

using namespace std::chrono_literals;

constexpr int kTasks = 500;
// Turns of the event loop for what the home page does after its first frame.
constexpr int kSettlingTurns = 200;

// The store on a fresh folder with one tag of `tasks` tasks, and a window showing the home page.
class EditorBench {
  public:
    explicit EditorBench(int tasks) {
        waitOnEventLoop(openStartupBoxes(folder_.path(), benchExecutor()));
        waitOnEventLoop(writeBenchTag(tasks));
        navigator_.resize(1920, 1080);
        navigator_.show();
        navigator_.replace(homePage(), 0ms);
        settle();
    }
    static void settle() {
        waitOnEventLoop(zorv::Zorv().flush());
        for (int turn = 0; turn < kSettlingTurns; ++turn) QCoreApplication::processEvents();
    }
    ~EditorBench() {
        while (navigator_.dismissTopDialog()) {
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        navigator_.close();
        // The store outlives this object; its boxes must not outlive the executor and folder.
        waitOnEventLoop(closeListedBoxes());
    }

    std::shared_ptr<TagModel> tag() const { return Boxes::getTags().getAt(0); }

    // Opens the editor on the tag and returns once its task list has been painted.
    TagEditor& openEditor(PaintCounter& counter) {
        addTag(navigator_.currentScreen(), tag());
        auto& editor =
            *static_cast<TagEditor*>(static_cast<DialogFrame*>(navigator_.topDialog())->content());
        editor.taskList()->installEventFilter(&counter);
        paintedAfter(counter, 0);
        return editor;
    }
    void closeEditor() {
        navigator_.dismissTopDialog();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

  private:
    QTemporaryDir folder_;
    Navigator navigator_;
};

void openEditor(benchmark::State& state, int tasks) {
    EditorBench bench(tasks);
    std::vector<double> samples;
    for (auto _ : state) {
        PaintCounter counter;
        const auto start = std::chrono::steady_clock::now();
        bench.openEditor(counter);
        const double elapsed = millisecondsSince(start);
        state.SetIterationTime(elapsed / 1e3);
        samples.push_back(elapsed);
        state.PauseTiming();
        bench.closeEditor();
        state.ResumeTiming();
    }
    state.counters["median_ms"] = median(samples);
    state.counters["tasks"] = tasks;
}

void BM_OpenTagEditorOn500Tasks(benchmark::State& state) { openEditor(state, kTasks); }
BENCHMARK(BM_OpenTagEditorOn500Tasks)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

void BM_OpenTagEditorOn100000Tasks(benchmark::State& state) { openEditor(state, kManyTasks); }
BENCHMARK(BM_OpenTagEditorOn100000Tasks)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

void addOneTask(benchmark::State& state, int tasks) {
    EditorBench bench(tasks);
    PaintCounter counter;
    TagEditor& editor = bench.openEditor(counter);
    const auto tag = bench.tag();
    std::vector<double> samples;
    for (auto _ : state) {
        state.PauseTiming();
        editor.addTaskButton()->click();
        editor.taskForm()->taskInput()->setPlainText(QStringLiteral("One more task to do"));
        QCoreApplication::processEvents();
        const int paints = counter.paints;
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        editor.taskForm()->addButton()->click();
        paintedAfter(counter, paints);
        const double elapsed = millisecondsSince(start);
        state.SetIterationTime(elapsed / 1e3);
        samples.push_back(elapsed);

        state.PauseTiming();
        if (tag->tasks.size() != std::size_t(tasks) + 1) {
            state.SkipWithError("the task was not added");
        }
        // Back to the first number of tasks for the next round.
        deleteTask(*tag, *tag->tasks.back());
        EditorBench::settle();
        state.ResumeTiming();
    }
    state.counters["median_ms"] = median(samples);
    state.counters["tasks"] = tasks;
}

void BM_AddOneTaskTo500(benchmark::State& state) { addOneTask(state, kTasks); }
BENCHMARK(BM_AddOneTaskTo500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_AddOneTaskTo100000(benchmark::State& state) { addOneTask(state, kManyTasks); }
BENCHMARK(BM_AddOneTaskTo100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_UndoOneChangeOn500Tasks(benchmark::State& state) {
    EditorBench bench(kTasks);
    PaintCounter counter;
    TagEditor& editor = bench.openEditor(counter);
    const auto tag = bench.tag();
    std::vector<double> samples;
    for (auto _ : state) {
        state.PauseTiming();
        // A task from the middle of the list goes, as its "delete" badge does.
        deleteTask(*tag, *tag->tasks[kTasks / 2]);
        QCoreApplication::processEvents();
        const int paints = counter.paints;
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        changeHistory().undo();
        paintedAfter(counter, paints);
        const double elapsed = millisecondsSince(start);
        state.SetIterationTime(elapsed / 1e3);
        samples.push_back(elapsed);

        state.PauseTiming();
        if (editor.taskList()->entryCount() != kTasks) state.SkipWithError("the task is not back");
        state.ResumeTiming();
    }
    state.counters["median_ms"] = median(samples);
    state.counters["tasks"] = kTasks;
}
BENCHMARK(BM_UndoOneChangeOn500Tasks)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100);

}  // namespace
}  // namespace zephron::bench
