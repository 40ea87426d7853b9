#pragma once
// A moment on the app clock, as the input rules compare them. Moments read under different
// clocks are never close to each other.

#include <chrono>
#include <cstdint>

namespace zephron {

struct InputMoment {
    std::chrono::milliseconds at{0};
    std::uint64_t epoch = 0;
};

}  // namespace zephron
