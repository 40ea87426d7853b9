#include "records/change_history.h"

#include <zorv/future.h>

#include <QPointer>
#include <algorithm>

#include "records/key_change.h"

namespace zephron {

struct ChangeHistory::Entry {
    ChangeSummary summary;
    std::vector<std::unique_ptr<KeyChange>> keys;
};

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
    if (!canUndo()) return std::nullopt;
    const Entry& entry = entries_[--made_];
    write(entry, ChangeSide::Before);
    emit undone(entry.summary);
    return entry.summary;
}

std::optional<ChangeSummary> ChangeHistory::redo() {
    if (!canRedo()) return std::nullopt;
    const Entry& entry = entries_[made_++];
    write(entry, ChangeSide::After);
    emit redone(entry.summary);
    return entry.summary;
}

bool ChangeHistory::reapply(ChangeId id) {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [id](const Entry& entry) { return entry.summary.id == id; });
    if (found == entries_.end()) return false;
    const bool made = static_cast<std::size_t>(found - entries_.begin()) < made_;
    write(*found, made ? ChangeSide::After : ChangeSide::Before);
    return true;
}

void ChangeHistory::clear() {
    entries_.clear();
    made_ = 0;
}

void ChangeHistory::record(const QString& what, ChangeImpact impact,
                           std::vector<std::unique_ptr<KeyChange>> keys,
                           const std::vector<zorv::Future<void>>& writes) {
    entries_.resize(made_);
    entries_.push_back(Entry{ChangeSummary{++lastId_, what, impact}, std::move(keys)});
    made_ = entries_.size();
    const ChangeSummary summary = entries_.back().summary;
    watch(summary, ChangeSide::After, writes);
    emit recorded(summary);
}

void ChangeHistory::write(const Entry& entry, ChangeSide side) {
    std::vector<zorv::Future<void>> writes;
    for (std::size_t i = 0; i < entry.keys.size(); ++i) {
        try {
            writes.push_back(entry.keys[i]->write(side));
        } catch (...) {
            // Refused at the call: the box is closed, or the value cannot be written.
            writes.emplace_back();
            failed(entry.summary, side, i, std::current_exception());
        }
    }
    watch(entry.summary, side, writes);
}

void ChangeHistory::watch(const ChangeSummary& change, ChangeSide side,
                          const std::vector<zorv::Future<void>>& writes) {
    const QPointer<ChangeHistory> self(this);
    for (std::size_t i = 0; i < writes.size(); ++i) {
        if (!writes[i].valid()) continue;
        const std::optional<std::size_t> key = change.id != 0 ? std::optional(i) : std::nullopt;
        writes[i].onComplete([self, change, side, key](const zorv::Future<void>& outcome) {
            if (self && outcome.hasError()) self->failed(change, side, key, outcome.error());
        });
    }
}

void ChangeHistory::failed(const ChangeSummary& change, ChangeSide side,
                           std::optional<std::size_t> key, std::exception_ptr error) {
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.summary.id == change.id;
    });
    if (key && found != entries_.end() && *key < found->keys.size()) {
        const KeyChange& failedKey = *found->keys[*key];
        failedKey.showInMemory(side == ChangeSide::After ? ChangeSide::Before : ChangeSide::After);
        emit shownAsStored(failedKey.box());
    }
    emit writeFailed(WriteFailure{change, side, std::move(error)});
}

ChangeHistory& changeHistory() {
    static ChangeHistory history;
    return history;
}

}  // namespace zephron
