#include <benchmark/benchmark.h>

#include "bench_records.h"
#include "binary/binary_writer_impl.h"
#include "binary/frame.h"

namespace zorv {
namespace {

// One write as the store issues it: a fresh writer, one frame, its bytes.
void BM_EncodeFrame(benchmark::State& state) {
    const TypeRegistryImpl registry;
    const Frame frame(42, bench::sampleRecord(42));
    std::int64_t bytes = 0;
    for (auto _ : state) {
        BinaryWriterImpl writer(registry);
        bytes += writer.writeFrame(frame);
        benchmark::DoNotOptimize(writer.toBytes().data());
    }
    state.SetBytesProcessed(bytes);
    state.counters["frame_bytes"] =
        static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EncodeFrame);

}  // namespace
}  // namespace zorv
