#pragma once
// One iteration of a manually timed family: the work is timed with the steady clock, reported as
// the iteration's time, and kept for the median the speed bars are stated in.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace zephron::bench {

template <class Work>
void timeIteration(benchmark::State& state, std::vector<double>& samplesMs, Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(elapsed.count());
    samplesMs.push_back(elapsed.count() * 1e3);
}

}  // namespace zephron::bench
