#include "records/record_snapshots.h"

#include <string_view>
#include <unordered_map>
#include <vector>

namespace zephron {
namespace {

using Tasks = std::vector<std::shared_ptr<TaskModel>>;

// Hands out the tasks of a pool that equal the ones asked for, each once. Tasks are looked up by
// their creation time, which few share.
class TaskPool {
  public:
    explicit TaskPool(const Tasks& pool) : pool_(pool), taken_(pool.size(), false) {
        byCreation_.reserve(pool.size());
        for (std::size_t i = 0; i < pool.size(); ++i) byCreation_.emplace(pool[i]->createdAt, i);
    }

    // A task of the pool equal to `task` not handed out yet, or null.
    std::shared_ptr<TaskModel> take(const TaskModel& task) {
        auto [first, last] = byCreation_.equal_range(task.createdAt);
        for (auto it = first; it != last; ++it) {
            if (!taken_[it->second] && sameRecord(*pool_[it->second], task)) {
                taken_[it->second] = true;
                return pool_[it->second];
            }
        }
        return nullptr;
    }

  private:
    const Tasks& pool_;
    std::vector<bool> taken_;
    std::unordered_multimap<std::string_view, std::size_t> byCreation_;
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
