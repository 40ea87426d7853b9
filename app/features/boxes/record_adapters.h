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

// A registry of these adapters alone, for reading box files without a store (a snapshot, the
// data tool): made once, never changed after, so any thread may read with it while the store's
// registry stays the UI thread's own.
const zorv::TypeRegistryImpl& recordReadingRegistry();

}  // namespace zephron
