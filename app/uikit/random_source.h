#pragma once
// The program's random choices (a new tag's alien, a quote's picture, the shuffles of the home
// page) draw from one generator, seeded unpredictably. Tests and tools seed it to make a choice
// repeatable. UI thread only.

#include <cstdint>
#include <random>

namespace zephron {

std::mt19937& randomSource();

// Restarts the generator from `seed`.
void seedRandomSource(std::uint32_t seed);

// A uniform whole number from `low` to `high`, both included.
int randomBetween(int low, int high);

}  // namespace zephron
