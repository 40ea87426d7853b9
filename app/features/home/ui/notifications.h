#pragma once
// The home page's notification list: one entry for every task whose deadline has passed or falls
// later today, for each tag in box order and each task in its list order, without sorting.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "features/boxes/boxes.h"
#include "features/tags/data/models/tags_model.h"
#include "records/local_time.h"

namespace zephron {

enum class NotificationKind { DueToday, Expired };

struct Notification {
    NotificationKind kind;
    // The task's deadline text, "yyyy-MM-dd HH:mm" (the one form that names an instant), held in
    // place: a tag of many tasks makes as many entries at every change of its box.
    std::array<char, 16> deadlineChars;
    // The task's tag, which a click on the entry opens.
    std::shared_ptr<TagModel> tag;

    std::string_view deadline() const { return {deadlineChars.data(), deadlineChars.size()}; }

    friend bool operator==(const Notification&, const Notification&) = default;
};

std::vector<Notification> notificationsFor(const std::vector<std::shared_ptr<TagModel>>& tags,
                                           LocalDateTime now);

// The entry a task of `tag` contributes at `now`, if any.
std::optional<Notification> notificationOf(const TaskModel& task,
                                           const std::shared_ptr<TagModel>& tag, LocalDateTime now);

// Works out the entries of a box of tags (those notificationsFor gives) a part at a time, so
// that a screen can show the first entries at once and take the rest in later turns of the
// event loop, and tells when they next change by time alone. Once complete, a change of one tag
// is judged for that tag alone (rejudgeTag), from the change stream.
class NotificationScan {
  public:
    // Starts over at `now`, with no entries.
    void restart(LocalDateTime now);
    // Looks at tasks from where the last call stopped until the scan has `wanted` entries and
    // has looked at `budget` tasks or more, or has reached the end of `tags`. Returns whether it
    // has. The box may change between calls only if the scan is restarted before the next one.
    bool scan(const zorv::Box<TagModel>& tags, std::size_t wanted, std::size_t budget);
    bool complete() const { return complete_; }
    LocalDateTime now() const { return now_; }
    const std::vector<Notification>& entries() const { return entries_; }

    // Once complete: the first moment at which the entries judged at now() differ by time
    // alone: when the earliest deadline not yet passed passes, or the next local midnight.
    LocalDateTime nextChange() const;

    // Where a rejudged tag's entries went: from `begin`, `removed` entries gave way to
    // `inserted` ones.
    struct Splice {
        std::size_t begin = 0;
        std::size_t removed = 0;
        std::size_t inserted = 0;
    };
    // Once complete: judges at now() the tag under `key` again, `tag` as it is now (null when it
    // was deleted), and puts its entries in its place among the others, which stay as they are.
    Splice rejudgeTag(const zorv::Key& key, const std::shared_ptr<TagModel>& tag);

  private:
    // The entries of one tag, entries_[begin, end), and its earliest deadline still ahead.
    struct TagEntries {
        zorv::Key key;
        std::size_t begin = 0;
        std::size_t end = 0;
        std::optional<LocalDateTime> earliestAhead;
    };
    // Judges the tasks of `tag` from `from`, appending its entries until `enough`, asked with
    // the number of tasks judged so far, says stop; returns where it stopped.
    template <class Enough>
    std::size_t judge(const std::shared_ptr<TagModel>& tag, std::size_t from,
                      std::vector<Notification>& entries,
                      std::optional<LocalDateTime>& earliestAhead, Enough enough) const;

    LocalDateTime now_{};
    std::size_t tag_ = 0;
    std::size_t task_ = 0;
    bool complete_ = false;
    std::vector<Notification> entries_;
    // One per tag looked at, in box order.
    std::vector<TagEntries> tags_;
};

// "dealine today" or "task expired".
const char* notificationLabel(NotificationKind kind);
// What a wide window shows of the deadline: the time "HH:mm" of a due-today entry, the whole
// deadline of an expired one.
std::string_view notificationDeadlineText(const Notification& notification);

}  // namespace zephron
