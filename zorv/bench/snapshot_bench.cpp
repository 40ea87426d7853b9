// A snapshot of an open box of 10,000 tag-like records of 10 task-like maps each: what the owner
// thread spends asking for it (all it ever spends: the copy runs on the I/O worker), and how long
// the worker is busy with it, which is how long a write issued meanwhile waits to reach the file.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "bench_records.h"
#include "zorv/zorv.h"

namespace zorv {
namespace {

constexpr std::int64_t kTags = 10000;
constexpr std::int64_t kTasksPerTag = 10;

Value tagRecord(std::int64_t n) {
    ValueList tasks;
    for (std::int64_t i = 0; i < kTasksPerTag; ++i) tasks.push_back(bench::sampleRecord(n + i));
    ValueMap tag;
    tag.set("tagName", "Tag " + std::to_string(n));
    tag.set("tasks", Value(std::move(tasks)));
    return Value(std::move(tag));
}

struct OpenTags {
    OpenTags() {
        std::random_device random;
        dir = std::filesystem::temp_directory_path() /
              ("zorv-snapshot-bench-" + std::to_string(random()));
        std::filesystem::create_directories(dir);
        store.init(dir, loop);
        Box<Value> box = waitFor(loop, store.openBox<Value>("tags"));
        std::vector<std::pair<Key, Value>> entries;
        for (std::int64_t n = 0; n < kTags; ++n) entries.emplace_back(n, tagRecord(n));
        waitFor(loop, box.putAll(std::move(entries)));
    }
    ~OpenTags() {
        waitFor(loop, store.box<Value>("tags").close());
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
    RunLoop loop;
    ZorvImpl store;
};

// The owner thread's share: the call that queues the snapshot.
void BM_SnapshotCallOnTheOwnerThread(benchmark::State& state) {
    OpenTags tags;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto taking = tags.store.writeSnapshot(std::chrono::system_clock::now());
        const auto called = std::chrono::steady_clock::now();
        waitFor(tags.loop, taking);
        state.SetIterationTime(std::chrono::duration<double>(called - start).count());
    }
}
BENCHMARK(BM_SnapshotCallOnTheOwnerThread)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(5);

// The whole snapshot, from the call to its completion on the owner thread.
void BM_SnapshotWhole(benchmark::State& state) {
    OpenTags tags;
    for (auto _ : state) {
        const Snapshot snapshot =
            waitFor(tags.loop, tags.store.writeSnapshot(std::chrono::system_clock::now()));
        state.counters["bytes"] =
            static_cast<double>(std::filesystem::file_size(snapshot.boxes.front().file));
    }
}
BENCHMARK(BM_SnapshotWhole)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace zorv
