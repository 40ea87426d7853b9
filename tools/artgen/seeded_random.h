#pragma once
// A pseudo-random source whose draws depend only on its seed, on every platform.
// The engine's output sequence is fixed by the language; the distributions are done here by
// hand because the standard ones may differ between standard libraries.

#include <cstdint>
#include <random>

namespace artgen {

class SeededRandom {
  public:
    explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}

    // Uniform in [0, 1).
    double unit() { return static_cast<double>(engine_()) / 4294967296.0; }

    // Uniform in [low, high).
    double between(double low, double high) { return low + (high - low) * unit(); }

    // Uniform whole number in [0, count).
    int below(int count) {
        return static_cast<int>(
            (static_cast<std::uint64_t>(engine_()) * static_cast<std::uint64_t>(count)) >> 32);
    }

    // True with the given probability.
    bool chance(double probability) { return unit() < probability; }

  private:
    std::mt19937 engine_;
};

}  // namespace artgen
