/*
 * Measures the throughput of two CRC-32 routines on identical data, so their bytes-per-second
 * figures compare directly.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "crypto/crc32.h"

namespace zorv {
namespace {

std::vector<std::uint8_t> randomMebibyte() {
    // The fixed seed gives the same 1,048,576 bytes (1 << 20) in both benchmarks and on every run.
    std::mt19937 random(1);
    std::vector<std::uint8_t> bytes(1 << 20);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

void BM_Crc32(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = randomMebibyte();
    // DoNotOptimize keeps the compiler from dropping a checksum nobody reads.
    for (auto _ : state) benchmark::DoNotOptimize(Crc32::compute(bytes));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_Crc32);

// The one-table reference, for comparison.
void BM_Crc32Bytewise(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = randomMebibyte();
    for (auto _ : state) benchmark::DoNotOptimize(Crc32::computeBytewise(bytes));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_Crc32Bytewise);

}  // namespace
}  // namespace zorv
