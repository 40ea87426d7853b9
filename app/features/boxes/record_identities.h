#pragma once
// Records written before records had identifiers are given one as their boxes open. The
// identifiers are given in memory at once, so that everything that runs sees them, and written
// back later in one batch per box: after the day's backup, which keeps the files as they were.
// From then on a record keeps its identifier for good.

#include <zorv/box.h>
#include <zorv/future.h>

#include <vector>

#include "features/quotes/data/models/quotes_model.h"
#include "features/tags/data/models/tags_model.h"

namespace zephron {

class MissingIdentities {
  public:
    // Gives every tag, task and quote of the boxes that has no identifier one, and remembers the
    // records to write back.
    void give(const zorv::Box<TagModel>& tags, const zorv::Box<QuotesModel>& quotes);
    // Writes back the records given one since the last call, those still stored; completes at
    // once when there are none.
    zorv::Future<void> writeBack(zorv::Executor& executor);
    bool empty() const { return tags_.empty() && quotes_.empty(); }

  private:
    std::vector<std::weak_ptr<TagModel>> tags_;
    std::vector<std::weak_ptr<QuotesModel>> quotes_;
};

// The records of this run still to be written back.
MissingIdentities& missingIdentities();

}  // namespace zephron
