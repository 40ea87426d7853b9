#pragma once
// The benchmarks' data sets: by default 200 tags of 10 tasks each, with deadlines spread over
// yesterday, today and later days, so that the home page has rows, notifications and reminder
// candidates; and a few quotes, so that it has a quote of the day with its picture. The same mix
// comes in other sizes: 20 tags, a heavy user's 10,000 tags, and one tag of 100,000 tasks.

#include <zorv/future.h>

#include "records/qt_executor.h"

namespace zephron::bench {

inline constexpr int kTagCount = 200;
inline constexpr int kTasksPerTag = 10;

inline constexpr int kQuoteCount = 5;

// The executor every family starts the store with: the store keeps the one it was first given
// for the whole run, and refuses another.
QtExecutor& benchExecutor();

// Adds the tags and the quotes to the open boxes "tags" and "quotes"; completes once they are in
// the files.
zorv::Future<void> writeBenchData(int tagCount = kTagCount, int tasksPerTag = kTasksPerTag);

// A heavy user's data set.
inline constexpr int kManyTags = 10000;
// The data set the start-up at scale is compared with.
inline constexpr int kFewTags = 20;
// The tasks of the one large tag.
inline constexpr int kManyTasks = 100000;

// Adds one tag of `taskCount` tasks of the same mix to the open box "tags"; completes once it is
// in the file.
zorv::Future<void> writeBenchTag(int taskCount);

}  // namespace zephron::bench
