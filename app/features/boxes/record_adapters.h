#pragma once
// The adapters of the application's records, registered with a type registry before any box
// that holds records is opened: QuotesModel under type id 0, TagModel under 2, TaskModel under 3.

#include <zorv/type_registry.h>

namespace zephron {

inline constexpr int kQuotesModelTypeId = 0;
inline constexpr int kTagModelTypeId = 2;
inline constexpr int kTaskModelTypeId = 3;

// Registers the three adapters in that order. An id that already has an adapter keeps it, so a
// process that starts the store more than once (the tests, the tools) registers them once.
void registerRecordAdapters(zorv::TypeRegistryImpl& registry);

}  // namespace zephron
