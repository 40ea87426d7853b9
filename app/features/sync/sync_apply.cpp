/*
 * Reads the tags and tasks of the boxes into plain values for a sync pass, and afterwards writes
 * the outcome of that pass back through saveTag(), putTasks() and deleteTask(). The user may have
 * edited records between the two, so applyOutcome() looks each record up afresh and compares it
 * with the fields the pass had read. Its steps depend on their order: arriving tags are made and
 * indexed first, because the tasks that follow are placed by tag identifier.
 */
#include "features/sync/sync_apply.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "features/boxes/boxes.h"
#include "features/tags/data/tag_operations.h"
#include "records/deletion_traces.h"

namespace zephron::sync {
namespace {

const std::string kGlowSuffix = "_glow.png";

// The alien prefix of a glow picture's name, or empty when it is not one.
std::string alienOf(const std::string& glowImage) {
    // A name that is the bare suffix counts as no glow picture, since its prefix would be empty.
    // "fox_glow.png" has 12 characters and the suffix 9, which leaves "fox".
    if (glowImage.size() <= kGlowSuffix.size() || !glowImage.ends_with(kGlowSuffix)) return {};
    return glowImage.substr(0, glowImage.size() - kGlowSuffix.size());
}

// The tags of the box by identifier, and the tag of each task.
struct RecordIndex {
    std::map<std::string, std::shared_ptr<TagModel>> tags;
    std::map<std::string, std::string> tagOfTask;

    RecordIndex() {
        for (const std::shared_ptr<TagModel>& tag : Boxes::getTags().values()) {
            if (!tag || tag->uid.empty()) continue;
            tags[tag->uid] = tag;
            for (const auto& task : tag->tasks) tagOfTask[task->uid] = tag->uid;
        }
    }

    std::shared_ptr<TagModel> tag(const std::string& uid) const {
        const auto found = tags.find(uid);
        return found == tags.end() ? nullptr : found->second;
    }

    // The tag holding the task `uid` and the task, or nulls.
    std::pair<std::shared_ptr<TagModel>, std::shared_ptr<TaskModel>> task(
        const std::string& uid) const {
        const auto holder = tagOfTask.find(uid);
        if (holder == tagOfTask.end()) return {};
        std::shared_ptr<TagModel> tag = this->tag(holder->second);
        if (!tag) return {};
        // The index maps a task only to its tag, so the task itself is searched for in the tag's
        // present list. One that has left the tag since the index was built gives nulls instead of
        // a stale pointer.
        for (const auto& task : tag->tasks) {
            if (task->uid == uid) return {tag, task};
        }
        return {};
    }
};

// The member pointer lets one comparison serve fields of different types. With the title "Milk"
// before, "Oat milk" now and "Milk 2l" arriving, the result is "Oat milk"; had the title stayed
// "Milk", "Milk 2l" would stand.
template <typename T>
void keepUsersChange(T TaskFields::*field, const TaskFields& before, const TaskFields& now,
                     TaskFields& result) {
    if (before.*field != now.*field) result.*field = now.*field;
}

// The fields to put: those that arrived, except where the user changed one since `before`.
TaskFields withUsersChanges(const TaskFields& arrived, const std::optional<TaskFields>& before,
                            const TaskFields& now) {
    TaskFields result = arrived;
    // Without `before` the pass knew of no such task here, so there is nothing to tell a user's
    // change by and the arrived fields stand whole.
    if (!before) return result;
    keepUsersChange(&TaskFields::title, *before, now, result);
    keepUsersChange(&TaskFields::description, *before, now, result);
    keepUsersChange(&TaskFields::deadline, *before, now, result);
    keepUsersChange(&TaskFields::done, *before, now, result);
    keepUsersChange(&TaskFields::repeat, *before, now, result);
    keepUsersChange(&TaskFields::remindBefore, *before, now, result);
    // Fields are chosen one by one, so the user's fresh "done" can meet a deadline from the
    // server. A done task holds no deadline here, hence the reset after all choices are made.
    if (result.done) result.deadline.reset();
    return result;
}

}  // namespace

LocalRecords readLocalRecords(const SyncedCopies& copies) {
    LocalRecords records;
    std::set<std::string> heldTags;
    std::set<std::string> heldTasks;
    for (const std::shared_ptr<TagModel>& tag : Boxes::getTags().values()) {
        if (!tag || tag->uid.empty()) continue;
        heldTags.insert(tag->uid);
        LocalTag local{tag->uid, tag->tagName, {tag->glowImage, tag->borderImage}, {}};
        local.tasks.reserve(tag->tasks.size());
        for (const auto& task : tag->tasks) {
            if (task->uid.empty()) continue;
            heldTasks.insert(task->uid);
            local.tasks.push_back({task->uid, fieldsOf(*task), task->modifiedAt});
        }
        records.tags.push_back(std::move(local));
    }
    // Only identifiers with a synced copy are looked up, as only those exist on the server to be
    // deleted. A copy neither held nor traced goes into neither set, so the pass does not take it
    // for a deletion.
    for (const auto& [uid, tag] : copies.tags) {
        if (heldTags.contains(uid)) continue;
        const std::optional<DeletionTrace> trace = deletionTrace(uid);
        if (!trace || trace->kind != DeletedKind::Tag) continue;
        records.deletedTags.insert(uid);
        // The trace of a tag names the tasks that went with it, which therefore count as deleted
        // without traces of their own.
        records.deletedTasks.insert(trace->taskUids.begin(), trace->taskUids.end());
    }
    for (const auto& [uid, task] : copies.tasks) {
        if (heldTasks.contains(uid)) continue;
        const std::optional<DeletionTrace> trace = deletionTrace(uid);
        if (trace && trace->kind == DeletedKind::Task) records.deletedTasks.insert(uid);
    }
    return records;
}

void applyOutcome(const PassOutcome& outcome, const ChangeContext& context,
                  const std::function<std::string()>& alien) {
    RecordIndex index;
    for (const ArrivingTag& arriving : outcome.newTags) {
        if (index.tag(arriving.uid)) continue;
        ChangeContext made = context;
        // The pass has already filed the copies of this tag and its tasks under `arriving.uid`. A
        // fresh identifier would leave those copies pointing at a tag the records do not hold.
        made.newId = [uid = arriving.uid] { return uid; };
        std::string prefix = arriving.pictures ? alienOf(arriving.pictures->glowImage) : "";
        // Reached both when the calendar had no pictures and when its glow picture's name lacks
        // the expected suffix.
        if (prefix.empty()) prefix = alien();
        const TagOutcome saved = saveTag(nullptr, arriving.name, prefix, made);
        if (saved.tag) index.tags[arriving.uid] = saved.tag;
    }
    for (const TagRename& renamed : outcome.renamedTags) {
        const std::shared_ptr<TagModel> tag = index.tag(renamed.uid);
        if (tag && tag->tagName != renamed.name && !renamed.name.empty()) {
            saveTag(tag, renamed.name, alienOf(tag->glowImage), context);
        }
    }
    // Every tag's arrivals in one change, so that a tag is written once per pass.
    std::map<std::shared_ptr<TagModel>, std::vector<TaskModel::Fields>> puts;
    for (const ArrivingTask& arriving : outcome.arriving) {
        // The lookup goes by task identifier across all tags, so a task moved to another tag
        // during the pass is updated where it is now. `arriving.tagUid` matters only for a task
        // not held here.
        const auto [holder, task] = index.task(arriving.uid);
        if (task) {
            TaskModel::Fields fields = modelFieldsOf(
                withUsersChanges(arriving.fields, arriving.localBefore, fieldsOf(*task)),
                task->fields());
            // The time never moves backwards: 10:05 here and 10:02 arriving keeps 10:05, so an
            // edit made during the pass still counts as the later one in the next merge.
            fields.modifiedAt = std::max(task->modifiedAt, arriving.modifiedAt);
            puts[holder].push_back(std::move(fields));
            continue;
        }
        const std::shared_ptr<TagModel> tag = index.tag(arriving.tagUid);
        if (!tag) continue;
        TaskModel::Fields fields;
        fields.createdAt = localDateTimeText(context.now);
        fields.uid = arriving.uid;
        fields = modelFieldsOf(arriving.fields, std::move(fields));
        fields.modifiedAt = arriving.modifiedAt;
        puts[tag].push_back(std::move(fields));
    }
    for (auto& [tag, tasks] : puts) putTasks(*tag, std::move(tasks), context);
    for (const LeavingTask& leaving : outcome.leaving) {
        const auto [holder, task] = index.task(leaving.uid);
        // Compares the fields as they are now with those the pass read, so an edit made in between
        // keeps the task.
        if (task && fieldsOf(*task) == leaving.localBefore) deleteTask(*holder, *task, context);
    }
}

}  // namespace zephron::sync
