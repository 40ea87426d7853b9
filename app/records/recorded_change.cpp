/*
 * Captures what each tracked key held before and after a change, makes the writes, and passes the
 * outcome to the change stream and the history. Tracking a key takes its before state; commit then
 * writes, reads the after states and empties the list. ValueKeyChange does the capturing for boxes
 * of plain values.
 */
#include "records/recorded_change.h"

#include <algorithm>

namespace zephron {

ValueKeyChange::ValueKeyChange(const zorv::Box<zorv::Value>& box, zorv::Key key)
    : KeyChange(box.name(), std::move(key)), before_(stateIn(box)) {}

std::optional<zorv::Value> ValueKeyChange::stateIn(const zorv::Box<zorv::Value>& box) const {
    // A missing key gives nothing, which stays distinct from a key that stores a null value.
    if (!box.containsKey(key())) return std::nullopt;
    return box.get(key());
}

void ValueKeyChange::takeAfter() { after_ = stateIn(zorv::Zorv().box<zorv::Value>(box())); }

zorv::Future<void> ValueKeyChange::write(ChangeSide side) const {
    auto box = zorv::Zorv().box<zorv::Value>(this->box());
    const std::optional<zorv::Value>& state = side == ChangeSide::Before ? before_ : after_;
    // No state means the key did not exist on that side, so going there deletes it, or does
    // nothing when it is already gone.
    if (!state) return box.containsKey(key()) ? box.deleteKey(key()) : zorv::Future<void>();
    return box.put(key(), *state);
}

// A key missing before and present after is Added when told from Before, and Deleted when told
// from After, the way an undo goes.
RecordChange KeyChange::changeFrom(ChangeSide from, ChangeOrigin origin) const {
    const ChangeSide to = from == ChangeSide::Before ? ChangeSide::After : ChangeSide::Before;
    RecordChange change{box_,        key_,      uid(), RecordChangeKind::Changed,
                        state(from), state(to), origin};
    if (std::holds_alternative<std::monostate>(change.before)) {
        change.kind = RecordChangeKind::Added;
    } else if (std::holds_alternative<std::monostate>(change.after)) {
        change.kind = RecordChangeKind::Deleted;
    }
    return change;
}

void RecordedChange::put(const zorv::Box<zorv::Value>& box, const zorv::Key& key,
                         zorv::Value value) {
    if (isTracked(box.name(), key)) return;
    // Making the ValueKeyChange reads the before state now, ahead of the write. The value is moved
    // out when the write runs, so each write can run only once.
    tracked_.push_back({std::make_unique<ValueKeyChange>(box, key),
                        [box = box, key, value = std::move(value)]() mutable {
                            return box.put(key, std::move(value));
                        }});
}

bool RecordedChange::isTracked(const std::string& box, const zorv::Key& key) const {
    return std::any_of(tracked_.begin(), tracked_.end(), [&](const Tracked& tracked) {
        return tracked.key->box() == box && tracked.key->key() == key;
    });
}

std::optional<ChangeId> RecordedChange::commit(const QString& what, ChangeImpact impact) {
    std::vector<zorv::Future<void>> writes;
    writes.reserve(tracked_.size());
    // Every write is started before the first after state is read, and those states are read
    // without waiting for the futures.
    for (Tracked& tracked : tracked_) writes.push_back(tracked.write());

    // A key the change left as it found it is not recorded, nor is its write watched: it
    // rewrote what was stored.
    std::vector<std::unique_ptr<KeyChange>> keys;
    std::vector<zorv::Future<void>> keyWrites;
    for (std::size_t i = 0; i < tracked_.size(); ++i) {
        Tracked& tracked = tracked_[i];
        tracked.key->takeAfter();
        if (tracked.key->unchanged()) continue;
        // This must come before the move below, which leaves tracked.key empty. Keys and keyWrites
        // grow together, so equal positions belong to one entry.
        recordChanges().tell(tracked.key->changeFrom(ChangeSide::Before, origin_));
        keys.push_back(std::move(tracked.key));
        keyWrites.push_back(writes[i]);
    }
    tracked_.clear();
    if (origin_ == ChangeOrigin::Elsewhere) return std::nullopt;
    if (!refusedAdds_.empty()) {
        // Nothing of a refused add was stored: told as a failure of a change never recorded.
        history_.watch(ChangeSummary{0, what, impact}, ChangeSide::After, refusedAdds_);
        refusedAdds_.clear();
    }
    if (keys.empty()) return std::nullopt;
    history_.record(what, impact, std::move(keys), keyWrites);
    return history_.latest();
}

}  // namespace zephron
