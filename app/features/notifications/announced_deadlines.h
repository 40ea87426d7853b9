#pragma once
// Which deadlines have been announced, remembered across runs in a box of its own,
// "announceddeadlines" (records/box_list.h): under a task's id, the list [task id, deadline text
// announced]. A task whose deadline is changed no longer matches its entry, so it is announced
// again at the new one. Entries written before tasks had identifiers, under the tag's key and the
// task's creation time, still count for their task. Writes are not awaited, like every write of
// the program.

#include <zorv/box.h>
#include <zorv/future.h>
#include <zorv/value.h>

#include <vector>

#include "features/notifications/pending_deadlines.h"

namespace zephron {

class AnnouncedDeadlines {
  public:
    // Opens the box in the store's folder.
    static zorv::Future<zorv::Box<zorv::Value>> open();

    explicit AnnouncedDeadlines(zorv::Box<zorv::Value> box) : box_(std::move(box)) {}

    // The task was announced at its present deadline.
    bool contains(const PendingDeadline& task) const;
    void remember(const PendingDeadline& task);
    // Forgets every task that no longer waits for a deadline (done, removed, or in a removed
    // tag), so the box holds no more entries than there are tasks.
    void keepOnly(const std::vector<PendingDeadline>& pending);

  private:
    zorv::Box<zorv::Value> box_;
};

}  // namespace zephron
