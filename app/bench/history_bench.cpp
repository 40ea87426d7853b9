// The memory the undo history keeps: 1,000 changes of one tag of 100,000 tasks (each rename keeps
// the tag's list of tasks as it was and as it became), with the resident memory of the process
// before and after. The history is bounded by memory, so after stays near before however many
// changes are made.

#include <benchmark/benchmark.h>
#include <zorv/zorv.h>

#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "bench_data.h"
#include "features/boxes/boxes.h"
#include "features/tags/data/tag_operations.h"
#include "records/box_list.h"
#include "records/change_history.h"
#include "records/event_loop_wait.h"
#include "wiring/startup.h"

namespace zephron::bench {
namespace {

constexpr int kChanges = 1000;

// The resident memory of this process in MiB, from /proc/self/status; 0 where there is none.
double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string field;
    double kib = 0;
    while (status >> field) {
        if (field == "VmRSS:" && status >> kib) return kib / 1024;
    }
    return 0;
}

void BM_MemoryAfter1000ChangesOn100000Tasks(benchmark::State& state) {
    QTemporaryDir folder;
    waitOnEventLoop(openStartupBoxes(folder.path(), benchExecutor()));
    waitOnEventLoop(writeBenchTag(kManyTasks));
    changeHistory().clear();
    const double before = residentMegabytes();
    double after = before;
    for (auto _ : state) {
        std::shared_ptr<TagModel> tag = Boxes::getTags().getAt(0);
        const ChangeContext context{LocalDateTime{}};
        for (int change = 1; change <= kChanges; ++change) {
            saveTag(tag, "Large tag " + std::to_string(change), "rath", context);
            // Each change's write lands before the next, as between a user's actions: what is
            // measured is what the history keeps, not frames of the whole tag queued for the disk.
            waitOnEventLoop(zorv::Zorv().flush());
        }
        after = residentMegabytes();
    }
    state.counters["rss_before_mb"] = before;
    state.counters["rss_after_mb"] = after;
    state.counters["changes"] = kChanges;
    changeHistory().clear();
    waitOnEventLoop(closeListedBoxes());
}
BENCHMARK(BM_MemoryAfter1000ChangesOn100000Tasks)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace zephron::bench
