#include "box/default_compaction_strategy.h"

namespace zorv {

bool defaultCompactionStrategy(std::int64_t entries, std::int64_t deletedEntries) {
    if (deletedEntries <= 60) return false;
    // With no entries the ratio is infinite, which is over any threshold.
    return entries == 0 ||
           static_cast<double>(deletedEntries) / static_cast<double>(entries) > 0.15;
}

}  // namespace zorv
