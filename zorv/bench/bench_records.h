#pragma once
// The record the encoding benchmarks work with: a task-like map that encodes to a frame of about
// 200 bytes under a small integer key.

#include <string>

#include "zorv/value.h"

namespace zorv::bench {

inline Value sampleRecord(std::int64_t n) {
    ValueMap map;
    map.set("title", "Water the plants on the balcony and check the tomatoes " + std::to_string(n));
    map.set("description", "Use the green can; the small one leaks. Done by noon.");
    map.set("deadline", "2026-12-15 12:00");
    map.set("done", n % 2 == 0);
    map.set("priority", n % 5);
    return Value(std::move(map));
}

}  // namespace zorv::bench
