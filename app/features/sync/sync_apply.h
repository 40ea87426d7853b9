#pragma once
// The owner thread's side of a sync pass: the records read into the pass's plain values before
// it, and its outcome put into the records after it, through the records' operations as changes
// from elsewhere (on the change stream, never on the user's undo history).

#include <functional>
#include <string>

#include "features/sync/sync_pass.h"
#include "records/change_context.h"

namespace zephron::sync {

// Every tag of the box "tags" with its tasks, and the deletion traces of the tags and tasks in
// `copies` that the records no longer hold. Records without an identifier are left out.
LocalRecords readLocalRecords(const SyncedCopies& copies);

// Puts `outcome` into the records: the tags that arrived (with their pictures, else `alien()`'s),
// the names changed, the tasks that arrived or changed, the tasks deleted on the server. A field
// the user changed since the pass read it keeps the user's value (the next pass sends it), and a
// task to be deleted that the user changed since stays.
void applyOutcome(const PassOutcome& outcome, const ChangeContext& context,
                  const std::function<std::string()>& alien);

}  // namespace zephron::sync
