/*
 * Answers searches over the box of tags from an index that the first search builds. After that,
 * tagChanged() keeps it current one tag at a time. The index knows tags by number only: idOf()
 * pairs each key with a number that is also its place in keys_, which lets find() get from a hit
 * back to the record.
 */
#include "features/home/ui/find_index.h"

#include "records/record_changes.h"

namespace zephron {
namespace {

// The texts of `tag` as the index reads them; its tasks are numbered by their place in it.
SearchTagInput searchInput(std::uint64_t id, const TagModel& tag) {
    SearchTagInput input{id, tag.tagName, {}};
    input.tasks.reserve(tag.tasks.size());
    for (std::size_t i = 0; i < tag.tasks.size(); ++i) {
        const TaskModel& task = *tag.tasks[i];
        input.tasks.push_back(
            {i, task.title,
             task.hasDescription() ? std::string_view(*task.description) : std::string_view()});
    }
    return input;
}

}  // namespace

FindIndex::FindIndex(zorv::Box<TagModel> tags, QObject* parent)
    : QObject(parent), tags_(std::move(tags)) {
    connect(&recordChanges(), &RecordChanges::changed, this, &FindIndex::tagChanged);
}

std::uint64_t FindIndex::idOf(const zorv::Key& key) {
    // A new key gets the current length as its number: with two keys known, the third gets 2 and
    // lands in keys_[2].
    const auto [at, added] = ids_.try_emplace(key, keys_.size());
    if (added) keys_.push_back(key);
    return at->second;
}

void FindIndex::setTag(std::uint64_t id, const TagModel& tag) {
    index_->setTag(searchInput(id, tag));
}

void FindIndex::tagChanged(const RecordChange& change) {
    // Before the first search there is nothing to update, as the build reads the box as it then
    // stands.
    if (!index_ || change.box != tags_.name()) return;
    if (const TagModel* tag = change.tagAfter()) {
        setTag(idOf(change.key), *tag);
    } else if (const auto at = ids_.find(change.key); at != ids_.end()) {
        // The key keeps its number, so a tag that comes back under it gets the same one.
        index_->removeTag(at->second);
    }
}

FoundItems FindIndex::find(const QString& typed, std::size_t maxItems) {
    if (!tags_.isOpen()) return {};
    if (!index_) {
        index_.emplace();
        for (std::size_t i = 0; i < tags_.length(); ++i) {
            const std::shared_ptr<TagModel> tag = tags_.getAt(i);
            if (tag && tag->key()) setTag(idOf(*tag->key()), *tag);
        }
    }
    const SearchResults results = index_->find(SearchQuery(typed.toStdString()), maxItems);
    FoundItems found{{}, results.total};
    found.items.reserve(results.hits.size());
    for (const SearchHit& hit : results.hits) {
        // A change not yet told may have taken what the index still holds.
        std::shared_ptr<TagModel> tag = tags_.get(keys_[hit.tagId]);
        if (!tag) continue;
        std::shared_ptr<TaskModel> task;
        if (hit.taskId) {
            // A task's number is its place in the tag, which may have become shorter since it was
            // indexed.
            if (*hit.taskId >= tag->tasks.size()) continue;
            task = tag->tasks[*hit.taskId];
        }
        found.items.push_back({std::move(tag), std::move(task)});
    }
    return found;
}

}  // namespace zephron
