#pragma once
// Merging a task changed on both sides, field by field against the copy both last agreed on: a
// field changed on one side takes that side's value; a field changed on both takes the later
// change, and the value it replaced is named so that the user can be told.

#include <optional>
#include <string>
#include <vector>

#include "features/sync/task_fields.h"
#include "records/record_identity.h"

namespace zephron::sync {

// A field both sides changed to different values.
struct FieldConflict {
    // "title", "description", "deadline", "done", "repeat" or "reminder".
    std::string field;
    // The value kept and the one given up, as the user reads them ("none" for absent).
    std::string kept;
    std::string lost;
    // Whether the value kept is this machine's.
    bool keptLocal = false;
};

struct MergedFields {
    TaskFields fields;
    std::vector<FieldConflict> conflicts;
};

// Merges `local` (changed at `localChanged`) and `server` (changed at `serverChanged`, when the
// copy says) against `base`, the last synced copy; without one (a task both sides made with one
// identifier) every field that differs counts as changed on both. A tie, or a server copy that
// does not say when it changed, goes to this machine's value.
MergedFields mergeFields(const std::optional<TaskFields>& base, const TaskFields& local,
                         ChangeTime localChanged, const TaskFields& server,
                         std::optional<UtcTime> serverChanged);

}  // namespace zephron::sync
