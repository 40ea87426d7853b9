#include "records/record_snapshots.h"

#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zephron {
namespace {

using Tasks = std::vector<std::shared_ptr<TaskModel>>;

// Hands out the tasks of a pool that equal the ones asked for, each once. A list changes by a few
// tasks at a time, so the task after the last one handed out is tried first; only when it differs
// are the tasks left looked up by their fields, through an index made then.
class TaskPool {
  public:
    explicit TaskPool(const Tasks& pool) : pool_(pool), taken_(pool.size(), false) {}

    // A task of the pool equal to `task` not handed out yet, or null.
    std::shared_ptr<TaskModel> take(const TaskModel& task) {
        if (next_ < pool_.size() && !taken_[next_] && sameRecord(*pool_[next_], task)) {
            return takeAt(next_);
        }
        if (!indexed_) makeIndex();
        auto [first, last] = byFields_.equal_range(fieldsHash(task));
        for (auto it = first; it != last;) {
            const std::size_t at = it->second;
            // Handed out in order since the index was made: dropped as it is met.
            if (taken_[at]) {
                it = byFields_.erase(it);
                continue;
            }
            if (sameRecord(*pool_[at], task)) {
                byFields_.erase(it);
                return takeAt(at);
            }
            ++it;
        }
        return nullptr;
    }

  private:
    static std::size_t fieldsHash(const TaskModel& task) {
        const std::hash<std::string_view> text;
        std::size_t hash = text(task.title);
        const auto mix = [&hash](std::size_t more) { hash = hash * 31 + more; };
        mix(text(task.createdAt));
        mix(task.deadline ? text(*task.deadline) : 1);
        mix(task.description ? text(*task.description) : 2);
        mix(task.isDone ? 3 : 4);
        return hash;
    }

    std::shared_ptr<TaskModel> takeAt(std::size_t at) {
        taken_[at] = true;
        next_ = at + 1;
        return pool_[at];
    }

    void makeIndex() {
        indexed_ = true;
        for (std::size_t i = 0; i < pool_.size(); ++i) {
            if (!taken_[i]) byFields_.emplace(fieldsHash(*pool_[i]), i);
        }
    }

    const Tasks& pool_;
    std::vector<bool> taken_;
    std::size_t next_ = 0;
    bool indexed_ = false;
    std::unordered_multimap<std::size_t, std::size_t> byFields_;
};

// `tasks` as held in `pool` where the pool has them, as new copies where it does not.
Tasks tasksFrom(const Tasks& tasks, const Tasks& pool) {
    TaskPool shared(pool);
    Tasks result;
    result.reserve(tasks.size());
    for (const auto& task : tasks) {
        std::shared_ptr<TaskModel> same = shared.take(*task);
        result.push_back(same ? std::move(same) : std::make_shared<TaskModel>(*task));
    }
    return result;
}

void copyFields(TagModel& to, const TagModel& from) {
    to.glowImage = from.glowImage;
    to.borderImage = from.borderImage;
    to.createdAt = from.createdAt;
    to.tagName = from.tagName;
    to.pendingCount = from.pendingCount;
}

}  // namespace

std::shared_ptr<const TagModel> snapshotOf(const TagModel& tag, const TagModel* previous) {
    auto snapshot = std::make_shared<TagModel>(Tasks{}, tag.glowImage, tag.borderImage,
                                               tag.createdAt, tag.tagName, tag.pendingCount);
    snapshot->tasks = tasksFrom(tag.tasks, previous ? previous->tasks : Tasks{});
    return snapshot;
}

std::shared_ptr<const QuotesModel> snapshotOf(const QuotesModel& quote, const QuotesModel*) {
    return std::make_shared<QuotesModel>(quote);
}

void restoreRecord(TagModel& live, const TagModel& snapshot) {
    copyFields(live, snapshot);
    // The snapshot's task objects stay its own: the live tag's tasks change in place.
    live.tasks = tasksFrom(snapshot.tasks, live.tasks);
}

void restoreRecord(QuotesModel& live, const QuotesModel& snapshot) {
    live.quoteText = snapshot.quoteText;
    live.image = snapshot.image;
    live.editedAt = snapshot.editedAt;
}

std::shared_ptr<TagModel> recordFrom(const TagModel& snapshot) {
    auto record = std::make_shared<TagModel>(Tasks{}, "", "", "", "", 0);
    restoreRecord(*record, snapshot);
    return record;
}

std::shared_ptr<QuotesModel> recordFrom(const QuotesModel& snapshot) {
    return std::make_shared<QuotesModel>(snapshot);
}

bool sameRecord(const TaskModel& a, const TaskModel& b) {
    return &a == &b ||
           (a.title == b.title && a.deadline == b.deadline && a.description == b.description &&
            a.createdAt == b.createdAt && a.isDone == b.isDone);
}

bool sameRecord(const TagModel& a, const TagModel& b) {
    if (a.glowImage != b.glowImage || a.borderImage != b.borderImage ||
        a.createdAt != b.createdAt || a.tagName != b.tagName || a.pendingCount != b.pendingCount ||
        a.tasks.size() != b.tasks.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.tasks.size(); ++i) {
        if (!sameRecord(*a.tasks[i], *b.tasks[i])) return false;
    }
    return true;
}

bool sameRecord(const QuotesModel& a, const QuotesModel& b) {
    return a.quoteText == b.quoteText && a.image == b.image && a.editedAt == b.editedAt;
}

}  // namespace zephron
