/*
 * Keeps a box's entries in memory and can undo writes that the file did not take. beginTransaction
 * checks a batch's record links, applies its frames and queues what they displaced;
 * commitTransaction forgets the oldest transaction and cancelTransaction undoes it, leaving later
 * writes in force. Along the way insert() links and disposes records and tracks foreign entries,
 * displaced frames and the highest integer key.
 */
#include "box/keystore.h"

#include <algorithm>

#include "object/zorv_object_internal.h"
#include "zorv/zorv_error.h"

namespace zorv {

Keystore::Keystore(std::weak_ptr<BoxBase> box, ChangeNotifier& notifier, KeyComparator comparator,
                   ValueTypeCheck holds)
    : box_(std::move(box)), notifier_(notifier), store_(comparator), holds_(holds) {}

const Frame* Keystore::get(const Key& key) const { return store_.get(key); }

const Frame& Keystore::getAt(std::size_t index) const { return store_.getAt(index); }

const Frame& Keystore::getOwnAt(std::size_t index) const {
    // Without foreign entries, own positions and store positions are the same.
    if (foreignCount_ == 0) return store_.getAt(index);
    if (index >= store_.length() - foreignCount_) {
        throw IndexError("Index out of range: " + std::to_string(index));
    }
    // Rebuilt on the first lookup after a change, so a run of writes costs no walk over the store.
    if (ownPositionsStale_) {
        ownBeforeForeign_.clear();
        std::size_t position = 0;
        for (const Frame& frame : store_) {
            // For entries own, foreign, own, own, foreign, own this stores 1 and 3. Index 1 then
            // has one foreign entry before it and maps to position 2; index 3 has two and maps to
            // position 5.
            if (isForeign(frame)) ownBeforeForeign_.push_back(position - ownBeforeForeign_.size());
            ++position;
        }
        ownPositionsStale_ = false;
    }
    // Every foreign entry with no more than `index` own entries before it comes first.
    const auto foreignBefore = static_cast<std::size_t>(
        std::ranges::upper_bound(ownBeforeForeign_, index) - ownBeforeForeign_.begin());
    return store_.getAt(index + foreignBefore);
}

// Without a type check no entry counts as foreign, and both counters do nothing.
void Keystore::countIn(const Frame& frame) {
    if (!holds_) return;
    ownPositionsStale_ = true;
    if (isForeign(frame)) ++foreignCount_;
}

void Keystore::countOut(const std::optional<Frame>& frame) {
    if (!holds_ || !frame) return;
    ownPositionsStale_ = true;
    if (isForeign(*frame)) --foreignCount_;
}

namespace {

ZorvObject* recordOf(const Frame& frame) {
    return frame.value.kind() == ValueKind::Object ? frame.value.asObject()->asRecord() : nullptr;
}

}  // namespace

std::optional<Frame> Keystore::insert(Frame&& frame, bool notify) {
    std::optional<Frame> displaced;
    ZorvObject* record = nullptr;
    if (frame.deleted) {
        displaced = store_.remove(frame.key);
        // Deleting an absent key sends no event.
        if (displaced && notify) notifier_.notify(frame);
    } else {
        // Deleting an entry or cancelling its write does not lower this again.
        if (frame.key.isInt() && frame.key.asInt() > lastIntKey_) lastIntKey_ = frame.key.asInt();
        record = recordOf(frame);
        // Linking comes first because it can throw. Notifying and counting have to read the frame
        // before the insertion below moves it away.
        if (record) linkRecord(*record, frame.key);
        if (notify) notifier_.notify(frame);
        countIn(frame);
        displaced = store_.insert(std::move(frame));
    }
    countOut(displaced);
    if (displaced) {
        ++deletedCount_;
        ZorvObject* old = recordOf(*displaced);
        // Storing the same record again under its key displaces a frame that holds that very
        // record; it must stay linked.
        if (old && old != record) ZorvObjectInternal::dispose(*old);
    }
    return displaced;
}

namespace {

[[noreturn]] void refuseSecondKey(const Key& held, const Key& key) {
    throw ZorvError(
        "The same instance of an ZorvObject cannot be stored with two different keys (\"" +
        held.toString() + "\" and \"" + key.toString() + "\").");
}

}  // namespace

void Keystore::checkLink(const ZorvObject& record, const Key& key) const {
    // A record keeps its box even when that box object is gone (closed and released): it
    // belongs there still, and to no other box.
    if (!record.isInBox()) return;
    if (!ZorvObjectInternal::belongsTo(record, box_)) {
        throw ZorvError(
            "The same instance of an ZorvObject cannot be stored in two different boxes.");
    }
    // Storing a record again under its own key is allowed.
    if (!(*record.key() == key)) refuseSecondKey(*record.key(), key);
}

void Keystore::linkRecord(ZorvObject& record, const Key& key) {
    checkLink(record, key);
    ZorvObjectInternal::attach(record, box_, key);
}

void Keystore::checkLinks(const std::vector<Frame>& frames) const {
    // checkLink cannot see a new record placed under two keys in one batch, as neither is attached
    // yet; this map can. Its pointers stay valid because `frames` does not change here.
    std::unordered_map<const ZorvObject*, const Key*> keyInBatch;
    for (const Frame& frame : frames) {
        const ZorvObject* record = frame.deleted ? nullptr : recordOf(frame);
        if (!record) continue;
        checkLink(*record, frame.key);
        if (frames.size() == 1) continue;
        // A record new to the box takes the first key it comes with in the batch.
        const auto [first, isFirst] = keyInBatch.try_emplace(record, &frame.key);
        if (!isFirst && !(*first->second == frame.key)) refuseSecondKey(*first->second, frame.key);
    }
}

bool Keystore::beginTransaction(std::vector<Frame> frames) {
    // The whole batch is checked before the first insertion, so a refusal leaves no half-applied
    // batch.
    checkLinks(frames);
    KeyTransaction transaction;
    for (auto& frame : frames) {
        if (!frame.deleted) transaction.addedKeys.push_back(frame.key);
        Key key = frame.key;
        if (auto displaced = insert(std::move(frame))) {
            transaction.replacedFrames.insert_or_assign(std::move(key), std::move(*displaced));
        }
    }
    // No transaction is queued for a batch without effect, and the caller must then queue no write
    // either.
    if (transaction.addedKeys.empty() && transaction.replacedFrames.empty()) return false;
    transactions_.push_back(std::move(transaction));
    return true;
}

void Keystore::commitTransaction() { transactions_.pop_front(); }

void Keystore::cancelTransaction() {
    // Taken off the queue first, so the loops below see later transactions only.
    KeyTransaction cancelled = std::move(transactions_.front());
    transactions_.pop_front();

    for (auto& [key, frame] : cancelled.replacedFrames) {
        bool handedOn = false;
        for (auto& later : transactions_) {
            if (later.replacedFrames.contains(key) ||
                std::ranges::find(later.addedKeys, key) != later.addedKeys.end()) {
                // With a = 0 stored, write 1 puts 1 and write 2 puts 2. Cancelling write 1 leaves
                // 2 in the store but changes what write 2 would restore from 1 to 0. Only the
                // nearest later write is adjusted; those after it displaced newer values.
                later.replacedFrames.insert_or_assign(key, frame);
                handedOn = true;
                break;
            }
        }
        if (!handedOn) {
            notifier_.notify(frame);
            // A record that the cancelled write displaced holds its entry again.
            ZorvObject* record = recordOf(frame);
            if (record && !record->isInBox()) ZorvObjectInternal::attach(*record, box_, key);
            countIn(frame);
            // No later write touched the key, so the old frame returns to the store. It is counted
            // in before being moved, and the cancelled write's frame is counted out.
            countOut(store_.insert(std::move(frame)));
        }
    }

    for (const auto& key : cancelled.addedKeys) {
        const bool overridden = cancelled.replacedFrames.contains(key);
        bool mentioned = false;
        for (auto& later : transactions_) {
            if (auto it = later.replacedFrames.find(key); it != later.replacedFrames.end()) {
                // The key did not exist before the cancelled write, so the later write has nothing
                // to restore: if it fails as well, the key is removed.
                if (!overridden) later.replacedFrames.erase(it);
                mentioned = true;
                break;
            }
            if (std::ranges::find(later.addedKeys, key) != later.addedKeys.end()) {
                mentioned = true;
                break;
            }
        }
        // The key came with the cancelled write alone, so it goes, and listeners are told of a
        // deletion.
        if (!mentioned && !overridden) {
            countOut(store_.remove(key));
            notifier_.notify(Frame::deletion(key));
        }
    }
}

}  // namespace zorv
