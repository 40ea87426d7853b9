#pragma once
// The in-memory index of a box: key → current Frame, ordered, with positional access. Write
// batches are applied at once as transactions and stay undoable until their file write is known.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "binary/frame.h"
#include "box/change_notifier.h"
#include "box/default_key_comparator.h"
#include "util/indexable_skip_list.h"
#include "zorv/box_base.h"
#include "zorv/event_stream.h"
#include "zorv/zorv_object.h"

namespace zorv {

struct KeyTransaction {
    std::vector<Key> addedKeys;                              // keys of value frames, in order
    std::unordered_map<Key, Frame, KeyHash> replacedFrames;  // what the batch displaced
};

// A frame's key, read in place: the keystore keeps each key only inside its frame.
struct FrameKey {
    const Key& operator()(const Frame& frame) const { return frame.key; }
};

class Keystore {
  public:
    using FrameList = IndexableSkipList<Key, Frame, KeyComparator, FrameKey>;

    // `box` is the owning box (records stored here are linked to it); `notifier` sends its events.
    // `holds` tells the values of a typed box's own type (null: every value is); the entries of
    // other values are counted, and left out of the positions getOwnAt() counts.
    Keystore(std::weak_ptr<BoxBase> box, ChangeNotifier& notifier, KeyComparator comparator = {},
             ValueTypeCheck holds = nullptr);

    std::size_t length() const { return store_.length(); }
    const Frame* get(const Key& key) const;
    // Throws IndexError outside 0 … length−1.
    const Frame& getAt(std::size_t index) const;
    // The entries whose value is not of the box's own type.
    std::size_t foreignCount() const { return foreignCount_; }
    bool isForeign(const Frame& frame) const { return holds_ && !holds_(frame.value); }
    // The frame at `index` among those of the box's own type; throws IndexError outside
    // 0 … length − foreignCount − 1.
    const Frame& getOwnAt(std::size_t index) const;
    // All frames in key order: a live view walked afresh each time.
    const FrameList& frames() const { return store_; }

    // Applies one frame; returns the frame it displaced, if any.
    std::optional<Frame> insert(Frame&& frame, bool notify = true);
    std::int64_t autoIncrement() { return ++lastIntKey_; }

    // Applies a batch; false when it changed nothing (then nothing is queued). A batch with a
    // record that cannot be stored under its key is refused whole, before anything changes.
    bool beginTransaction(std::vector<Frame> frames);
    void commitTransaction();
    void cancelTransaction();
    std::size_t openTransactionCount() const { return transactions_.size(); }

    std::int64_t deletedCount() const { return deletedCount_; }
    void resetDeletedEntries() { deletedCount_ = 0; }
    std::int64_t lastIntKey() const { return lastIntKey_; }

    EventStream<BoxEvent> watch() const { return notifier_.watch(); }
    void close() { notifier_.close(); }

  private:
    // Throws unless `record` may be stored here under `key`: it is in no box yet, or in this one
    // under that key.
    void checkLink(const ZorvObject& record, const Key& key) const;
    // checkLink() for every record of a batch, and for a record the batch holds twice.
    void checkLinks(const std::vector<Frame>& frames) const;
    // Binds a record to this keystore's box under `key`; refuses a record of another box or key.
    void linkRecord(ZorvObject& record, const Key& key);
    // Keeps foreignCount_ right as `frame` enters the list or leaves it.
    void countIn(const Frame& frame);
    void countOut(const std::optional<Frame>& frame);

    std::weak_ptr<BoxBase> box_;
    ChangeNotifier& notifier_;
    FrameList store_;
    std::deque<KeyTransaction> transactions_;
    std::int64_t deletedCount_ = 0;
    std::int64_t lastIntKey_ = -1;
    ValueTypeCheck holds_;
    std::size_t foreignCount_ = 0;
    // For each foreign entry in key order, how many entries of the box's own type come before
    // it; rebuilt after changes, when a position is asked for while foreign entries exist.
    mutable std::vector<std::size_t> ownBeforeForeign_;
    mutable bool ownPositionsStale_ = true;
};

}  // namespace zorv
