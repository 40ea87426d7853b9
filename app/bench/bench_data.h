#pragma once
// The benchmarks' data set: 200 tags of 10 tasks each, with deadlines spread over yesterday,
// today and later days, so that the home page has rows, notifications and reminder candidates.

#include <zorv/future.h>

namespace zephron::bench {

inline constexpr int kTagCount = 200;
inline constexpr int kTasksPerTag = 10;

// Adds the tags to the open box "tags"; completes once they are in the file.
zorv::Future<void> writeBenchTags();

// Adds one tag of `taskCount` tasks of the same mix to the open box "tags"; completes once it is
// in the file.
zorv::Future<void> writeBenchTag(int taskCount);

}  // namespace zephron::bench
