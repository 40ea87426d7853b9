/*
 * Draws and reseeding share one static generator, seeded from the random device on first use.
 */
#include "uikit/random_source.h"

namespace zephron {

std::mt19937& randomSource() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

void seedRandomSource(std::uint32_t seed) { randomSource().seed(seed); }

// `low` must not exceed `high`.
int randomBetween(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(randomSource());
}

}  // namespace zephron
