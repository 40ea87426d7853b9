#pragma once
// The median of per-iteration timings, which the speed bars are stated in.

#include <algorithm>
#include <vector>

namespace zephron::bench {

inline double median(std::vector<double> samples) {
    if (samples.empty()) return 0;
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    if (samples.size() % 2 == 1) return *middle;
    const double upper = *middle;
    return (upper + *std::max_element(samples.begin(), middle)) / 2;
}

}  // namespace zephron::bench
