#pragma once
// When a box file is worth rewriting: after each write the box asks its strategy with its number
// of keys and the number of frames displaced since loading or the last compaction.

#include <cstdint>
#include <functional>

namespace zorv {

using CompactionStrategy = std::function<bool(std::int64_t entries, std::int64_t deletedEntries)>;

// True when more than 60 frames are obsolete and they exceed 15 % of the keys (always, past 60,
// for a box with no keys left).
bool defaultCompactionStrategy(std::int64_t entries, std::int64_t deletedEntries);

}  // namespace zorv
