#pragma once
// Records as they stood at a moment, kept by the change history (records/change_history.h), and
// the way back from such a snapshot to a stored record.
//
// A snapshot is a record of its own, in no box, that nothing changes once it is taken. A task
// never changes once it is in a tag's list (a change to a task puts a new task object in its
// place), so a tag's snapshot shares the tag's task objects: taking one copies pointers, however
// long the tag. Restoring puts the snapshot's values into a stored record, a tag's task objects
// included, so that whoever shows the tag finds the tasks that did not change as the same objects
// and redraws only the rest.

#include <cstddef>
#include <memory>

#include "features/quotes/data/models/quotes_model.h"
#include "features/tags/data/models/tags_model.h"

namespace zephron {

std::shared_ptr<const TagModel> snapshotOf(const TagModel& tag);
std::shared_ptr<const QuotesModel> snapshotOf(const QuotesModel& quote);

// Gives `live` the values of `snapshot`, tasks included.
void restoreRecord(TagModel& live, const TagModel& snapshot);
void restoreRecord(QuotesModel& live, const QuotesModel& snapshot);

// A new record, in no box, with the values of `snapshot`.
std::shared_ptr<TagModel> recordFrom(const TagModel& snapshot);
std::shared_ptr<QuotesModel> recordFrom(const QuotesModel& snapshot);

// About how many bytes `snapshot` keeps alive of its own: the record and its list of tasks, and
// the tasks themselves when `withTasks` (a deleted tag's, which nothing else holds). Tasks are
// shared with the live tag and the other snapshots otherwise.
std::size_t heldBytes(const TagModel& snapshot, bool withTasks);
std::size_t heldBytes(const QuotesModel& snapshot);

// Every field equal, the tasks' included, in order.
bool sameRecord(const TagModel& a, const TagModel& b);
bool sameRecord(const QuotesModel& a, const QuotesModel& b);
bool sameRecord(const TaskModel& a, const TaskModel& b);

}  // namespace zephron
