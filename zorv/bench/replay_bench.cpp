#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "bench_records.h"
#include "binary/binary_writer_impl.h"
#include "binary/frame_helper.h"
#include "box/change_notifier.h"
#include "box/keystore.h"

namespace zorv {
namespace {

constexpr std::size_t kBufferBytes = 50 * 1000 * 1000;

// About 50 MB of frames under sequential integer keys, as a box file holds them after many adds.
std::vector<std::uint8_t> boxFile(const std::function<Value(std::int64_t)>& record) {
    const TypeRegistryImpl registry;
    BinaryWriterImpl writer(registry, kBufferBytes + 4096);
    for (std::int64_t key = 0; writer.offset() < kBufferBytes; ++key) {
        writer.writeFrame(Frame(key, record(key)));
    }
    return writer.takeBytes();
}

// Loads the file into a fresh keystore per iteration. The keystores are freed only after the
// loop: what is measured is a box opening, not the allocator sorting the previous one's memory.
void BM_Replay(benchmark::State& state, const std::function<Value(std::int64_t)>& record) {
    const std::vector<std::uint8_t> bytes = boxFile(record);
    const TypeRegistryImpl registry;
    RunLoop loop;
    ChangeNotifier notifier(loop);
    std::vector<std::unique_ptr<Keystore>> opened;
    for (auto _ : state) {
        opened.push_back(std::make_unique<Keystore>(std::weak_ptr<BoxBase>(), notifier));
        benchmark::DoNotOptimize(FrameHelper::framesFromBytes(bytes, *opened.back(), registry));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
    state.counters["frames"] = static_cast<double>(opened.back()->length());
}

// The task-like map of bench_records.h.
BENCHMARK_CAPTURE(BM_Replay, record_map, bench::sampleRecord)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// One 200-byte frame per key with a plain text value.
BENCHMARK_CAPTURE(BM_Replay, text, [](std::int64_t) { return Value(std::string(182, 't')); })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace zorv
