#pragma once
// Decides which deadlines to announce, and when. A task that is not done is announced once its
// deadline's instant (second 0 of its minute) has come, or its reminder that many minutes before;
// deadlines that passed while the program was closed are announced together at the start. What the
// desktop took is remembered (see AnnouncedDeadlines); what it did not take is left for the next
// start's summary, and not offered again in this run.

#include <zorv/box.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "features/notifications/announced_deadlines.h"
#include "features/notifications/desktop_notifier.h"
#include "features/notifications/pending_deadlines.h"
#include "features/tags/data/models/tags_model.h"
#include "records/box_listener.h"
#include "records/local_time.h"

namespace zephron {

class DeadlineAnnouncer {
  public:
    // `notifier` must outlive the announcer's use of it, and drop the announcer's `delivered`
    // callbacks when it goes before it.
    DeadlineAnnouncer(const zorv::Box<TagModel>& tags, AnnouncedDeadlines announced,
                      DesktopNotifier& notifier);
    DeadlineAnnouncer(const DeadlineAnnouncer&) = delete;
    DeadlineAnnouncer& operator=(const DeadlineAnnouncer&) = delete;

    // At the start: every deadline that passed before `now` and was never announced, in one
    // notification. Forgets tasks that no longer wait for a deadline. A reminder missed while
    // closed, for a deadline still ahead, is told as it comes due, by announceArrived().
    void announceMissed(LocalDateTime now);

    // Each deadline whose instant has come by `now` and was not announced yet, in a notification
    // of its own; more than a few that came together, in one notification naming how many. Cheap
    // while no deadline is due: the tasks are read again only after the tags changed or when the
    // earliest waiting deadline has come.
    void announceArrived(LocalDateTime now);

  private:
    // Shows `notification` for `tasks` and remembers them once the desktop took it.
    void offer(const std::vector<PendingDeadline>& tasks, const DesktopNotification& notification);
    // Neither remembered as announced nor offered in this run.
    bool isUnannounced(const PendingDeadline& task) const;

    BoxListener<TagModel> tags_;
    AnnouncedDeadlines announced_;
    DesktopNotifier& notifier_;
    // Task id and deadline of everything handed to the notifier in this run.
    std::set<std::pair<std::string, std::string>> offered_;
    // Whether the tasks must be read again before the next check.
    bool tasksChanged_ = true;
    // The earliest deadline still to come, as last read.
    std::optional<LocalDateTime> nextArrival_;
};

}  // namespace zephron
