/*
 * Keeps the changes in one vector split by made_: those before it can be undone, those from it on
 * redone, so undo and redo move the split by one and write the other side. Each move first checks
 * that the entries still hold the state it starts from. Every write then passes through watch(),
 * whose completions do two separate things: they count the writes under way for each box and key,
 * to settle what memory shows, and they correct made_ when a write fails. Changes are found by id
 * there, since positions shift as entries are forgotten.
 */
#include "records/change_history.h"

#include <zorv/future.h>

#include <QPointer>
#include <algorithm>
#include <string>

#include "records/key_change.h"

namespace zephron {

// The order of keys matters: KeyState::key is an index into it. heldBytes is kept so that forget()
// subtracts exactly what record() added.
struct ChangeHistory::Entry {
    ChangeSummary summary;
    std::vector<std::unique_ptr<KeyChange>> keys;
    std::size_t heldBytes = 0;
};

// One exists for a box and key only while writes of it are under way; changes that touch the same
// key share it.
struct ChangeHistory::EntryWrites {
    std::string box;
    zorv::Key key;
    int underWay = 0;
    bool anyFailed = false;
    // What the file holds for the entry, as far as the writes that landed tell.
    KeyState stored;
};

namespace {

ChangeSide otherSide(ChangeSide side) {
    return side == ChangeSide::After ? ChangeSide::Before : ChangeSide::After;
}

}  // namespace

// Defined here, where Entry and EntryWrites are complete, as destroying the vectors of them
// requires.
ChangeHistory::ChangeHistory() = default;
ChangeHistory::~ChangeHistory() = default;

bool ChangeHistory::canUndo() const { return made_ > 0; }

bool ChangeHistory::canRedo() const { return made_ < entries_.size(); }

std::optional<ChangeSummary> ChangeHistory::nextUndo() const {
    if (!canUndo()) return std::nullopt;
    return entries_[made_ - 1].summary;
}

std::optional<ChangeSummary> ChangeHistory::nextRedo() const {
    if (!canRedo()) return std::nullopt;
    return entries_[made_].summary;
}

std::optional<ChangeId> ChangeHistory::latest() const {
    if (!canUndo()) return std::nullopt;
    return entries_[made_ - 1].summary.id;
}

std::optional<ChangeSummary> ChangeHistory::undo() {
    if (!canUndo() || !stillStored(made_ - 1, ChangeSide::After)) return std::nullopt;
    // made_ moves before anything is told or written: slots see the new state, and failed()
    // recognises the change at entries_[made_] if a write is refused at once.
    const Entry& entry = entries_[--made_];
    // Told before the writes, so that a write refused at once is told after it.
    emit undone(entry.summary);
    write(entry, ChangeSide::Before);
    return entry.summary;
}

std::optional<ChangeSummary> ChangeHistory::redo() {
    if (!canRedo() || !stillStored(made_, ChangeSide::Before)) return std::nullopt;
    const Entry& entry = entries_[made_++];
    emit redone(entry.summary);
    write(entry, ChangeSide::After);
    return entry.summary;
}

bool ChangeHistory::reapply(ChangeId id, ChangeSide side) {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [id](const Entry& entry) { return entry.summary.id == id; });
    if (found == entries_.end()) return false;
    const auto index = static_cast<std::size_t>(found - entries_.begin());
    // A failure set the change aside at the edge of the history: retrying takes it back.
    if (side == ChangeSide::After && index == made_) ++made_;
    // With three changes made, a failed undo of the third leaves made_ at 3; retrying it finds
    // index 2 and sets made_ to 2 again.
    if (side == ChangeSide::Before && index + 1 == made_) --made_;
    // The position decides, not the argument: a change that has been undone since its failed write
    // gets its states before.
    write(*found, index < made_ ? ChangeSide::After : ChangeSide::Before);
    return true;
}

// lastId_ goes on counting, so a write completing after this cannot be taken for one of a newer
// change.
void ChangeHistory::clear() {
    entries_.clear();
    entryWrites_.clear();
    made_ = 0;
    heldBytes_ = 0;
}

void ChangeHistory::forget(std::size_t index) {
    heldBytes_ -= entries_[index].heldBytes;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    // Removing a made change shifts the split down with it; removing an undone one leaves it where
    // it is.
    if (index < made_) --made_;
}

// With a budget of 32 MiB and changes of 20, 10 and 5 MiB, the first goes and 15 MiB stay. A
// single change larger than the budget is kept.
void ChangeHistory::keepWithinBudget() {
    // Only made changes go, oldest first: the changes undone sit after them, for redo in order.
    while (heldBytes_ > budget_ && made_ > 1) forget(0);
}

void ChangeHistory::record(const QString& what, ChangeImpact impact,
                           std::vector<std::unique_ptr<KeyChange>> keys,
                           const std::vector<zorv::Future<void>>& writes) {
    while (entries_.size() > made_) forget(entries_.size() - 1);
    std::size_t bytes = sizeof(Entry) + static_cast<std::size_t>(what.size()) * sizeof(QChar);
    for (const auto& key : keys) bytes += key->heldBytes();
    // Ids start at 1, which leaves 0 for changes never recorded.
    entries_.push_back(Entry{ChangeSummary{++lastId_, what, impact}, std::move(keys), bytes});
    heldBytes_ += bytes;
    made_ = entries_.size();
    keepWithinBudget();
    // A copy, because slots may change entries_ while the signal is delivered.
    const ChangeSummary summary = entries_.back().summary;
    watch(summary, ChangeSide::After, writes);
    emit recorded(summary);
}

bool ChangeHistory::stillStored(std::size_t index, ChangeSide side) {
    const Entry& entry = entries_[index];
    const bool stored = std::all_of(entry.keys.begin(), entry.keys.end(),
                                    [side](const auto& key) { return key->isStored(side); });
    if (stored) return true;
    // Copied before forget() destroys the entry it refers to.
    const ChangeSummary forgotten = entry.summary;
    forget(index);
    // The check looks at the state to leave, the signal names the side that would have been
    // written: an undo checks After and tells Before.
    emit notStoredAnyMore(forgotten,
                          side == ChangeSide::After ? ChangeSide::Before : ChangeSide::After);
    return false;
}

void ChangeHistory::write(const Entry& entry, ChangeSide side) {
    std::vector<zorv::Future<void>> writes;
    for (std::size_t i = 0; i < entry.keys.size(); ++i) {
        try {
            writes.push_back(entry.keys[i]->write(side));
            recordChanges().tell(entry.keys[i]->changeFrom(otherSide(side), ChangeOrigin::User));
        } catch (...) {
            // Refused at the call: the box is closed, or the value cannot be written.
            writes.emplace_back();
            writeRefused({entry.summary.id, i, side});
            failed(entry.summary, side, std::current_exception());
        }
    }
    watch(entry.summary, side, writes);
}

void ChangeHistory::watch(const ChangeSummary& change, ChangeSide side,
                          const std::vector<zorv::Future<void>>& writes) {
    // A write can complete after the history is gone; the pointer is then null and the outcome is
    // dropped.
    const QPointer<ChangeHistory> self(this);
    for (std::size_t i = 0; i < writes.size(); ++i) {
        if (!writes[i].valid()) continue;
        std::optional<KeyState> state;
        if (change.id != 0) {
            state = KeyState{change.id, i, side};
            writeStarted(*state);
        }
        writes[i].onComplete([self, change, side, state](const zorv::Future<void>& outcome) {
            if (!self) return;
            // Memory is settled before the failure is told, so a slot of writeFailed() that reads
            // the records finds that done if this was the last write under way.
            if (state) self->writeEnded(*state, !outcome.hasError());
            if (outcome.hasError()) self->failed(change, side, outcome.error());
        });
    }
}

// Only a change next to the split moves. With A, B and C made, a failed write of C takes made_
// from 3 to 2, while one of B leaves it at 3. A second failed key of C moves nothing more, because
// B is then the latest made.
void ChangeHistory::failed(const ChangeSummary& change, ChangeSide side, std::exception_ptr error) {
    const ChangeId id = change.id;
    if (id != 0 && side == ChangeSide::After && made_ > 0 && entries_[made_ - 1].summary.id == id) {
        --made_;
    } else if (id != 0 && side == ChangeSide::Before && made_ < entries_.size() &&
               entries_[made_].summary.id == id) {
        ++made_;
    }
    emit writeFailed(WriteFailure{change, side, std::move(error)});
}

const KeyChange* ChangeHistory::keyChangeOf(const KeyState& state) const {
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.summary.id == state.change;
    });
    if (found == entries_.end() || state.key >= found->keys.size()) return nullptr;
    return found->keys[state.key].get();
}

// The pointer is into entryWrites_, so it holds only until that vector next grows or shrinks.
ChangeHistory::EntryWrites* ChangeHistory::writesOf(const KeyChange& change) {
    const auto found = std::find_if(entryWrites_.begin(), entryWrites_.end(), [&](const auto& w) {
        return w.box == change.box() && w.key == change.key();
    });
    return found == entryWrites_.end() ? nullptr : &*found;
}

void ChangeHistory::writeStarted(const KeyState& state) {
    const KeyChange* change = keyChangeOf(state);
    if (!change) return;
    EntryWrites* writes = writesOf(*change);
    if (!writes) {
        // The first write of a run finds in the file the state its change started from.
        writes = &entryWrites_.emplace_back(
            EntryWrites{change->box(),
                        change->key(),
                        0,
                        false,
                        {state.change, state.key, otherSide(state.side)}});
    }
    ++writes->underWay;
}

// Say changes 7 and 8 of one key are both under way: if 7 lands and 8 fails, stored is 7's After
// and that is shown; if both fail, it is still 7's Before.
void ChangeHistory::writeEnded(const KeyState& state, bool landed) {
    const KeyChange* change = keyChangeOf(state);
    EntryWrites* writes = change ? writesOf(*change) : nullptr;
    if (!writes) return;  // the history no longer holds the change
    if (landed) {
        writes->stored = state;
    } else {
        writes->anyFailed = true;
    }
    if (--writes->underWay > 0) return;
    // Copied out first, since the erase below destroys what writes points to.
    const KeyState stored = writes->stored;
    const bool anyFailed = writes->anyFailed;
    entryWrites_.erase(entryWrites_.begin() + (writes - entryWrites_.data()));
    if (anyFailed) showAsStored(stored);
}

// With nothing else under way for the key, the file still holds the state the refused write
// started from, which is the other side.
void ChangeHistory::writeRefused(const KeyState& state) {
    const KeyChange* change = keyChangeOf(state);
    if (EntryWrites* writes = change ? writesOf(*change) : nullptr) {
        writes->anyFailed = true;  // the writes under way settle what is shown
    } else {
        showAsStored({state.change, state.key, otherSide(state.side)});
    }
}

void ChangeHistory::showAsStored(const KeyState& state) {
    if (const KeyChange* change = keyChangeOf(state)) {
        change->showInMemory(state.side);
        recordChanges().tell(change->changeFrom(otherSide(state.side), ChangeOrigin::User));
        emit shownAsStored(change->box());
    }
}

ChangeHistory& changeHistory() {
    static ChangeHistory history;
    return history;
}

}  // namespace zephron
