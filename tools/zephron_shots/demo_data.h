#pragma once
// The demo data set the screenshots show, written through the real store into its open boxes:
// tags with done, pending, due-today and expired tasks, quotes and a username. Deadlines are
// relative to `now`, so the notifications are the same at every run.

#include <zorv/future.h>

#include "records/local_time.h"

namespace zephron::shots {

// The fixed "now" of every screenshot: 2024-05-13 14:30 local time.
LocalDateTime demoNow();

// The seed of the random choices in the screenshots (shuffles, aliens, pictures).
inline constexpr unsigned kDemoSeed = 20240513;

// Adds the demo records to the open boxes "tags" and "quotes" and stores the username in "user";
// completes once everything is in the files.
zorv::Future<void> writeDemoData();

}  // namespace zephron::shots
