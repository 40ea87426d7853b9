/*
 * Judges task deadlines against one moment and keeps the resulting entries in a flat list, in the
 * order of the tags and of the tasks within each. A scan starts with a restart, which fixes the
 * moment, and then advances in parts that resume where the last one stopped. Beside the entries it
 * records for each tag its key, its range in the list and its earliest deadline ahead. These
 * records let a single tag be replaced without judging the others, and tell when time alone will
 * next change the result.
 */
#include "features/home/ui/notifications.h"

#include <QString>
#include <algorithm>

#include "records/deadline_rules.h"

namespace zephron {
namespace {

// Where the time starts in "yyyy-MM-dd HH:mm".
constexpr std::size_t kTimeStart = 11;

// The order a box keeps its keys in: integers ascending, then texts by their UTF-16 code units.
bool inBoxOrder(const zorv::Key& a, const zorv::Key& b) {
    // This must agree with the box's own order, since rejudging searches the tag records by
    // halving. Comparing the UTF-8 bytes would not do: a character beyond U+FFFF sorts after
    // U+FF5E by bytes but before it by UTF-16 units.
    if (a.isInt() != b.isInt()) return a.isInt();
    if (a.isInt()) return a.asInt() < b.asInt();
    return QString::fromStdString(a.asString()) < QString::fromStdString(b.asString());
}

}  // namespace

namespace {

// The entry of a task whose deadline text is `deadline` and names `instant`; a text that names an
// instant has exactly the length an entry holds.
std::optional<Notification> notificationAt(std::string_view deadline, LocalDateTime instant,
                                           const std::shared_ptr<TagModel>& tag,
                                           LocalDateTime now) {
    NotificationKind kind{};
    switch (deadlineRowAt(instant, now)) {
        case DeadlineRow::Expired:
            kind = NotificationKind::Expired;
            break;
        case DeadlineRow::DueToday:
            kind = NotificationKind::DueToday;
            break;
        case DeadlineRow::None:
            return std::nullopt;
    }
    Notification entry{kind, {}, tag};
    std::copy_n(deadline.begin(), std::min(deadline.size(), entry.deadlineChars.size()),
                entry.deadlineChars.begin());
    return entry;
}

}  // namespace

std::optional<Notification> notificationOf(const TaskModel& task,
                                           const std::shared_ptr<TagModel>& tag,
                                           LocalDateTime now) {
    // A missing deadline and a text that names no instant both give no entry.
    if (!task.deadline) return std::nullopt;
    const auto instant = deadlineInstant(*task.deadline);
    return instant ? notificationAt(*task.deadline, *instant, tag, now) : std::nullopt;
}

std::vector<Notification> notificationsFor(const std::vector<std::shared_ptr<TagModel>>& tags,
                                           LocalDateTime now) {
    std::vector<Notification> entries;
    for (const auto& tag : tags) {
        for (const auto& task : tag->tasks) {
            if (auto entry = notificationOf(*task, tag, now)) entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

void NotificationScan::restart(LocalDateTime now) {
    // The parts of a scan, and later judgements of single tags, use this one moment, so their
    // entries agree with each other until the next restart.
    now_ = now;
    tag_ = 0;
    task_ = 0;
    complete_ = false;
    entries_.clear();
    tags_.clear();
}

// Judges the tag's tasks from index `from` until `enough`, asked before each task with the number
// already looked at, says stop, and returns the index to resume at. Entries are appended and the
// earliest deadline is only ever lowered, so a tag judged in several parts ends up as if judged in
// one.
template <class Enough>
std::size_t NotificationScan::judge(const std::shared_ptr<TagModel>& tag, std::size_t from,
                                    std::vector<Notification>& entries,
                                    std::optional<LocalDateTime>& earliestAhead,
                                    Enough enough) const {
    const auto& tasks = tag->tasks;
    std::size_t task = from;
    for (; task < tasks.size() && !enough(task - from); ++task) {
        const TaskModel& judged = *tasks[task];
        if (!judged.deadline) continue;
        const auto instant = deadlineInstant(*judged.deadline);
        if (!instant) continue;
        if (auto entry = notificationAt(*judged.deadline, *instant, tag, now_)) {
            entries.push_back(std::move(*entry));
        }
        // Deadlines that give no entry yet count too. At 14:00, deadlines at 13:00, 16:30 and
        // 18:00 leave 16:30.
        if (*instant >= now_ && (!earliestAhead || *instant < *earliestAhead)) {
            earliestAhead = instant;
        }
    }
    return task;
}

bool NotificationScan::scan(const zorv::Box<TagModel>& tags, std::size_t wanted,
                            std::size_t budget) {
    std::size_t looked = 0;
    const std::size_t tagCount = tags.length();
    // Goes on until both demands are met, so the budget is a minimum number of tasks to look at,
    // not a ceiling. With 2 wanted and a budget of 6, a first tag of 4 tasks giving one entry, and
    // a second whose first task gives another, the scan stops before the second tag's third task.
    // The end is noticed only on the turn after the last tag, so a scan that stops exactly there
    // still returns false.
    while (!complete_ && (entries_.size() < wanted || looked < budget)) {
        if (tag_ >= tagCount) {
            complete_ = true;
            break;
        }
        const std::shared_ptr<TagModel> tag = tags.getAt(tag_);
        // The record is made when a tag is begun; a tag cut off in the middle resumes with a
        // nonzero task index and extends the last record. The loop's condition ensures that a tag
        // with tasks advances by at least one, so none gets a second record.
        if (task_ == 0) tags_.push_back({*tag->key(), entries_.size(), entries_.size(), {}});
        TagEntries& judged = tags_.back();
        const std::size_t from = task_;
        task_ = judge(tag, task_, entries_, judged.earliestAhead, [&](std::size_t here) {
            return entries_.size() >= wanted && looked + here >= budget;
        });
        // Counted before the task index is reset for the next tag.
        looked += task_ - from;
        judged.end = entries_.size();
        if (task_ >= tag->tasks.size()) {
            ++tag_;
            task_ = 0;
        }
    }
    return complete_;
}

NotificationScan::Splice NotificationScan::rejudgeTag(const zorv::Key& key,
                                                      const std::shared_ptr<TagModel>& tag) {
    // Tags stand in the order of their keys, as the box keeps them.
    const auto place = std::lower_bound(tags_.begin(), tags_.end(), key,
                                        [](const TagEntries& entries, const zorv::Key& wanted) {
                                            return inBoxOrder(entries.key, wanted);
                                        });
    // The search yields the first key not below the wanted one, which may belong to a later tag.
    const bool known = place != tags_.end() && place->key == key;
    // A new tag's entries go in where the next tag's begin, or at the end of the list.
    Splice splice{known ? place->begin : (place == tags_.end() ? entries_.size() : place->begin),
                  known ? place->end - place->begin : 0, 0};
    std::vector<Notification> judged;
    std::optional<LocalDateTime> earliestAhead;
    // A null tag means it is gone: nothing is judged and its old entries are merely removed.
    if (tag) judge(tag, 0, judged, earliestAhead, [](std::size_t) { return false; });
    splice.inserted = judged.size();
    const auto begin = entries_.begin() + static_cast<std::ptrdiff_t>(splice.begin);
    entries_.erase(begin, begin + static_cast<std::ptrdiff_t>(splice.removed));
    // The position is worked out afresh because erasing invalidated the earlier iterator.
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(splice.begin), judged.begin(),
                    judged.end());
    // `after` becomes the first record behind the changed tag, the start of the shifting below. It
    // is taken from what erase and insert return, as both invalidate `place`.
    auto after = place;
    if (known && !tag) {
        after = tags_.erase(place);
    } else if (known) {
        place->end = splice.begin + splice.inserted;
        place->earliestAhead = earliestAhead;
        ++after;
    } else if (tag) {
        after = tags_.insert(place,
                             {key, splice.begin, splice.begin + splice.inserted, earliestAhead}) +
                1;
    }
    // Signed, since a tag may lose entries. If ranges 0 to 2, 2 to 5 and 5 to 6 stand and the
    // middle tag now gives one entry, the shift is -2 and the last range becomes 3 to 4.
    const auto shift =
        static_cast<std::ptrdiff_t>(splice.inserted) - static_cast<std::ptrdiff_t>(splice.removed);
    for (; after != tags_.end(); ++after) {
        after->begin = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(after->begin) + shift);
        after->end = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(after->end) + shift);
    }
    return splice;
}

LocalDateTime NotificationScan::nextChange() const {
    using namespace std::chrono;
    // The next midnight bounds the answer because what is due today depends on the date. At 14:20
    // a deadline at 16:30 gives 16:30; with none left today the answer is 00:00. Tags not yet
    // scanned are not considered, so the scan should be complete first.
    const LocalDateTime midnight = floor<days>(now_) + days{1};
    LocalDateTime next = midnight;
    for (const TagEntries& tag : tags_) {
        if (tag.earliestAhead && *tag.earliestAhead < next) next = *tag.earliestAhead;
    }
    return next;
}

const char* notificationLabel(NotificationKind kind) {
    return kind == NotificationKind::DueToday ? "dealine today" : "task expired";
}

std::string_view notificationDeadlineText(const Notification& notification) {
    const std::string_view deadline = notification.deadline();
    // An expired entry shows date and time, one due today just the time, such as "18:30". The view
    // owns no characters and must not outlive those it was cut from.
    return notification.kind == NotificationKind::Expired ? deadline : deadline.substr(kTimeStart);
}

}  // namespace zephron
