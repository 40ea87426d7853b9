#pragma once
// What a deletion leaves behind: in the untyped box "deletions", under the deleted record's
// identifier, a map telling what it was and when it went:
//   {"uid": the identifier again, "kind": "tag" | "task" | "quote",
//    "deletedAt": milliseconds since 1970 UTC,
//    "tag": the identifier of the task's tag (tasks only),
//    "tasks": the identifiers of the tag's tasks, gone with it (tags only)}
// Sync reads them to delete a record on the server too, rather than taking its absence here for
// a record never seen. A trace is written by the change that deletes the record, so that undoing
// the deletion removes it; traces are kept for at least kTraceKept and pruned after.

#include <zorv/box.h>
#include <zorv/future.h>
#include <zorv/value.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "features/quotes/data/models/quotes_model.h"
#include "features/tags/data/models/tags_model.h"
#include "records/record_identity.h"

namespace zephron {

class RecordedChange;

inline constexpr std::chrono::days kTraceKept{60};

enum class DeletedKind { Tag, Task, Quote };

struct DeletionTrace {
    std::string uid;
    DeletedKind kind = DeletedKind::Task;
    ChangeTime deletedAt;
    // The task's tag; none for a tag or a quote.
    std::string tagUid;
    // A tag's tasks.
    std::vector<std::string> taskUids;
};

// The box of traces; it is open whenever the record boxes are.
zorv::Box<zorv::Value> deletionsBox();

// Adds to `change` the trace of `tag`, of `task` of `tag`, or of `quote`, deleted at `when`.
// A record without an identifier leaves none.
void traceDeletion(RecordedChange& change, const TagModel& tag, ChangeTime when);
void traceDeletion(RecordedChange& change, const TagModel& tag, const TaskModel& task,
                   ChangeTime when);
void traceDeletion(RecordedChange& change, const QuotesModel& quote, ChangeTime when);

// The trace stored under `uid`, if any.
std::optional<DeletionTrace> deletionTrace(const std::string& uid);

// Deletes the traces older than kTraceKept before `now`.
zorv::Future<void> pruneDeletionTraces(ChangeTime now);

}  // namespace zephron
