/*
 * Finds records whose uid is empty, gives them one in memory and queues them until writeBack()
 * puts them in their boxes. The queues hold weak pointers, so a record dropped in between is
 * skipped and not kept alive.
 */
#include "features/boxes/record_identities.h"

#include <utility>

namespace zephron {
namespace {

// Puts `records` that are still stored, each under its key, in one batch.
template <class E>
zorv::Future<void> putStored(std::vector<std::weak_ptr<E>> records, zorv::Executor& executor) {
    std::shared_ptr<zorv::BoxBase> box;
    std::vector<std::pair<zorv::Key, std::shared_ptr<E>>> entries;
    for (const auto& weak : records) {
        const std::shared_ptr<E> record = weak.lock();
        if (!record || !record->isInBox()) continue;
        // The first stored record decides the box. One that now belongs to another box is left
        // out, since the batch goes to a single box.
        if (!box) box = record->box();
        if (record->box() != box) continue;
        entries.emplace_back(*record->key(), record);
    }
    if (entries.empty()) return zorv::Future<void>::ready(executor);
    return zorv::Box<E>(box).putAll(std::move(entries));
}

}  // namespace

void MissingIdentities::give(const zorv::Box<TagModel>& tags,
                             const zorv::Box<QuotesModel>& quotes) {
    for (const std::shared_ptr<TagModel>& tag : tags.values()) {
        bool given = false;
        if (tag->uid.empty()) {
            tag->uid = newRecordId();
            given = true;
        }
        for (std::shared_ptr<TaskModel>& task : tag->tasks) {
            if (!task->uid.empty()) continue;
            // A task never changes: one with an identifier takes its place.
            TaskModel::Fields identified = task->fields();
            identified.uid = newRecordId();
            task = std::make_shared<TaskModel>(std::move(identified));
            given = true;
        }
        // A tag is queued once, even when it and three of its tasks were given identifiers: the
        // tasks are part of its record.
        if (given) tags_.push_back(tag);
    }
    for (const std::shared_ptr<QuotesModel>& quote : quotes.values()) {
        if (!quote->uid.empty()) continue;
        quote->uid = newRecordId();
        quotes_.push_back(quote);
    }
}

zorv::Future<void> MissingIdentities::writeBack(zorv::Executor& executor) {
    // Emptying the queues before the writes start keeps a second call from putting the same
    // records again. Both writes are started before either is waited for.
    const zorv::Future<void> tags = putStored(std::exchange(tags_, {}), executor);
    const zorv::Future<void> quotes = putStored(std::exchange(quotes_, {}), executor);
    return tags.then([quotes] { return quotes; });
}

MissingIdentities& missingIdentities() {
    static MissingIdentities identities;
    return identities;
}

}  // namespace zephron
