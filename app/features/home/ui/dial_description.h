#pragma once
// What the home page hands the dial: whether the new description turns the bezel, and which way.

#include <cstdint>

namespace zephron {

// How the dial is to move as this description replaces the previous one. Each entry into a tag
// row makes a new description with a new `serial`; a rebuild hands the dial the same one again,
// which is no change and does not turn it.
struct DialDescription {
    bool turn = false;
    bool clockwise = true;
    std::uint64_t serial = 0;
};

}  // namespace zephron
