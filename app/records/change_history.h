#pragma once
// The history of the changes the user made to stored data in this run, and the one way back
// through them, as far back as kHistoryBudget of memory holds: beyond it the oldest changes are
// forgotten first (the user loses the oldest undo steps, never data). Every change to a box that a
// user makes is recorded here as it is made (through RecordedChange, records/recorded_change.h),
// with the state of each entry it touched before and after it. Undo writes the states before, redo
// the states after, through the store like any change, so every screen follows through its box
// listeners. The history lives in memory only.
//
// Entries are restored exactly: a record comes back under its key with every field as it was
// (a tag's tasks, pending count and time stamps; a quote's picture and time), into the stored
// object when one is under the key, else into the object that was there when the change was made,
// so that whoever still holds it finds it stored again.
//
// Writes can fail in the background. Every write the history makes, or makes again, has its
// outcome watched: a failed one is told through writeFailed(), after the store has put memory
// back as it was before that write. Once no more writes of that entry are under way, the history
// puts the state the last landed write left in the file back into the records edited in place
// (told through shownAsStored(), so that screens show what is stored): with several changes of
// one record in flight, neither a change that failed nor one made before it that also failed is
// shown as saved. A change whose write failed while it was the latest made counts as not made,
// so that redo makes it again once there is room (and one whose undo failed, while it was the
// first undone, as still made); reapply() writes the same states again when the user asks to
// retry.
//
// Changes from elsewhere (sync) are not recorded, but they may change what the user's changes
// touched: an undo or redo finds each entry it would write as that change left it, or it writes
// nothing, tells why (notStoredAnyMore()) and forgets that change, so that nothing that came
// from elsewhere is overwritten silently. Every write the history makes is told on the change
// stream (records/record_changes.h). UI thread only.

#include <QObject>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace zorv {
template <class T>
class Future;
}  // namespace zorv

namespace zephron {

class KeyChange;

// About how much memory the history keeps for undo: a change of a tag of 100,000 tasks keeps about
// 1.6 MB, so some twenty of those, or many thousands of small ones.
inline constexpr std::size_t kHistoryBudget = std::size_t{32} << 20;

// Names a change of this run; never reused.
using ChangeId = std::uint64_t;

// Whether the change destroyed something the user may want back at once: a deletion, or a
// task marked done (which loses its deadline). The user is offered to undo such a change.
enum class ChangeImpact { Constructive, Destructive };

// What one change did, in the user's words: `Task "Water the plants" deleted`.
struct ChangeSummary {
    // 0 for a change the store refused before any of it was stored: it was never recorded, and
    // there is nothing to write again.
    ChangeId id = 0;
    QString what;
    ChangeImpact impact = ChangeImpact::Constructive;
};

// Which states of a change a write put back.
enum class ChangeSide { Before, After };

// A write of a change that the store reported failed.
struct WriteFailure {
    ChangeSummary change;
    // The states the failed write was putting in place: After when the change was made or
    // redone, Before when it was undone.
    ChangeSide side = ChangeSide::After;
    std::exception_ptr error;
};

class ChangeHistory final : public QObject {
    Q_OBJECT
  public:
    ChangeHistory();
    ~ChangeHistory() override;

    bool canUndo() const;
    bool canRedo() const;
    // The change undo would take back, and the one redo would make again.
    std::optional<ChangeSummary> nextUndo() const;
    std::optional<ChangeSummary> nextRedo() const;
    // The latest change still made, if any.
    std::optional<ChangeId> latest() const;

    // Takes back the latest change still made, writing the states before it; returns it, or
    // nothing when there is none or when an entry it touched has changed since.
    std::optional<ChangeSummary> undo();
    // Makes the next change taken back again, writing the states after it; nothing when there
    // is none or when an entry it touched has changed since.
    std::optional<ChangeSummary> redo();
    // For a write of `side` of the change `id` that the store reported failed: takes the change
    // back to where that write would have left it in the history, when the failure set it
    // aside, and writes again the states it stands for now (after it while it is made, before it
    // once undone). False when the history no longer holds the change.
    bool reapply(ChangeId id, ChangeSide side);

    // Forgets every change (the store was opened afresh).
    void clear();

    // How much memory the history may keep: kHistoryBudget unless set (a test's smaller one).
    void setBudget(std::size_t bytes) { budget_ = bytes; }

  signals:
    // A change was made and recorded; the changes undone before it are gone.
    void recorded(const ChangeSummary& change);
    void undone(const ChangeSummary& change);
    void redone(const ChangeSummary& change);
    void writeFailed(const WriteFailure& failure);
    // An undo (`side` Before) or redo (After) of `change` wrote nothing: an entry it would write
    // changed since, through sync. The change is forgotten.
    void notStoredAnyMore(const ChangeSummary& change, ChangeSide side);
    // Records of the box `box` were given back the values stored, after a failed write, with no
    // change of the box itself: whoever shows them reads them again.
    void shownAsStored(const std::string& box);

  private:
    friend class RecordedChange;
    struct Entry;

    // Keeps a change just made, whose writes are `writes` (one per key, in the same order),
    // forgetting the changes undone before it.
    void record(const QString& what, ChangeImpact impact,
                std::vector<std::unique_ptr<KeyChange>> keys,
                const std::vector<zorv::Future<void>>& writes);
    // Writes `side` of `entry`.
    void write(const Entry& entry, ChangeSide side);
    // Whether every entry `entry` touched holds its state of `side`; when one does not, forgets
    // the entry (entries_[index]) and tells why.
    bool stillStored(std::size_t index, ChangeSide side);
    // Tells of each of `writes` that fails, as a write of `side` of `change`; writes[i] is that
    // of the change's key i (none for the writes of a change never recorded).
    void watch(const ChangeSummary& change, ChangeSide side,
               const std::vector<zorv::Future<void>>& writes);
    // One side of one key of a recorded change.
    struct KeyState {
        ChangeId change = 0;
        std::size_t key = 0;
        ChangeSide side = ChangeSide::After;
    };
    // The writes of one entry under way, and what they have left in the file so far.
    struct EntryWrites;

    // The key change `state` names, while the history holds its change.
    const KeyChange* keyChangeOf(const KeyState& state) const;
    EntryWrites* writesOf(const KeyChange& change);
    // A write of `state` was handed to the store.
    void writeStarted(const KeyState& state);
    // It completed; once the entry has no more writes under way and one of them failed, the
    // state in the file is put back into the records edited in place.
    void writeEnded(const KeyState& state, bool landed);
    // The store refused the write of `state` at the call.
    void writeRefused(const KeyState& state);
    void showAsStored(const KeyState& state);
    // A write of `side` of `change` failed: at the edge of the history, a recorded change moves
    // to the side of it that the file still holds; then the failure is told.
    void failed(const ChangeSummary& change, ChangeSide side, std::exception_ptr error);

    // Forgets the oldest changes made while the history holds more than its budget, always
    // keeping the latest.
    void keepWithinBudget();
    // Forgets entries_[index].
    void forget(std::size_t index);

    std::vector<Entry> entries_;
    std::vector<EntryWrites> entryWrites_;
    // What the entries keep alive, as their key changes estimate it.
    std::size_t heldBytes_ = 0;
    std::size_t budget_ = kHistoryBudget;
    // entries_[0, made_) are made, the rest undone.
    std::size_t made_ = 0;
    ChangeId lastId_ = 0;
};

// The history of this run.
ChangeHistory& changeHistory();

}  // namespace zephron
