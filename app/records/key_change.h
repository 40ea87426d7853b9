#pragma once
// One entry of one box as a change found it and left it, for the change history
// (records/change_history.h): a record's key in a record box, or a value's key in an untyped box.
// The box is found by name whenever the entry is written, so a history outlives a box that is
// closed and opened again.

#include <zorv/box.h>
#include <zorv/zorv.h>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "records/change_history.h"
#include "records/record_changes.h"
#include "records/record_snapshots.h"

namespace zephron {

class KeyChange {
  public:
    KeyChange(std::string box, zorv::Key key) : box_(std::move(box)), key_(std::move(key)) {}
    virtual ~KeyChange() = default;

    const std::string& box() const { return box_; }
    const zorv::Key& key() const { return key_; }

    // Takes the entry's state now as the state after the change.
    virtual void takeAfter() = 0;
    // The change left the entry as it found it.
    virtual bool unchanged() const = 0;
    // Puts the entry's state before or after the change into its box: the write's outcome, or
    // no future when the box holds that state already without a write (an absent key).
    virtual zorv::Future<void> write(ChangeSide side) const = 0;
    // Puts the entry's state before or after the change back into the record object its box
    // holds, without writing: after a failed write the store holds its old value again, but a
    // record edited in place still carries the values that were not saved.
    virtual void showInMemory(ChangeSide side) const = 0;
    // The entry's state before or after the change, as the change stream tells it.
    virtual RecordState state(ChangeSide side) const = 0;
    // Whether the box holds the entry's state of `side` now: not when a change from elsewhere
    // (sync) has changed it since. A closed box cannot say otherwise: its write will fail.
    virtual bool isStored(ChangeSide side) const = 0;
    // The record's identifier, or empty for a value.
    virtual std::string uid() const { return {}; }
    // About how many bytes the change keeps alive for the history.
    virtual std::size_t heldBytes() const = 0;

    // The stream's notification of a write that took the entry from `from` to the other side.
    RecordChange changeFrom(ChangeSide from, ChangeOrigin origin) const;

  private:
    std::string box_;
    zorv::Key key_;
};

// A record's entry. The state is a snapshot of the record, or none where the key is absent.
template <class E>
class RecordKeyChange final : public KeyChange {
  public:
    using Snapshot = std::shared_ptr<const E>;

    // `record` is stored under its key as the change begins, or about to be (added), when
    // `stored` is false.
    RecordKeyChange(const std::shared_ptr<E>& record, bool stored)
        : KeyChange(record->box()->name(), *record->key()), record_(record) {
        if (stored) before_ = snapshotOf(*record);
    }

    void takeAfter() override {
        const auto box = zorv::Zorv().box<E>(this->box());
        if (const std::shared_ptr<E> live = box.get(key())) after_ = snapshotOf(*live);
    }

    bool unchanged() const override {
        if (!before_ || !after_) return before_.has_value() == after_.has_value();
        return sameRecord(**before_, **after_);
    }

    zorv::Future<void> write(ChangeSide side) const override;
    void showInMemory(ChangeSide side) const override;
    RecordState state(ChangeSide side) const override {
        const std::optional<Snapshot>& held = side == ChangeSide::Before ? before_ : after_;
        return held ? RecordState(*held) : RecordState();
    }
    bool isStored(ChangeSide side) const override {
        if (!zorv::Zorv().isBoxOpen(this->box())) return true;
        const std::optional<Snapshot>& held = side == ChangeSide::Before ? before_ : after_;
        const std::shared_ptr<E> live = zorv::Zorv().box<E>(this->box()).get(key());
        if (!held || !live) return held.has_value() == (live != nullptr);
        return sameRecord(**held, *live);
    }
    std::string uid() const override {
        const std::optional<Snapshot>& held = after_ ? after_ : before_;
        return held ? (*held)->uid : std::string();
    }
    std::size_t heldBytes() const override {
        std::size_t bytes = sizeof(*this);
        if constexpr (std::is_same_v<E, TagModel>) {
            // A deletion's state before is all that still holds the tag's tasks.
            if (before_) bytes += zephron::heldBytes(**before_, !after_);
            if (after_) bytes += zephron::heldBytes(**after_, false);
        } else {
            if (before_) bytes += zephron::heldBytes(**before_);
            if (after_) bytes += zephron::heldBytes(**after_);
        }
        return bytes;
    }

    const std::optional<Snapshot>& after() const { return after_; }

  private:
    // The record the change found or made: stored again, when it is in no box, by a write that
    // brings the entry back.
    std::weak_ptr<E> record_;
    std::optional<Snapshot> before_;
    std::optional<Snapshot> after_;
};

// A value's entry in an untyped box; none where the key is absent.
class ValueKeyChange final : public KeyChange {
  public:
    ValueKeyChange(const zorv::Box<zorv::Value>& box, zorv::Key key);

    void takeAfter() override;
    bool unchanged() const override { return before_ == after_; }
    zorv::Future<void> write(ChangeSide side) const override;
    // A value (the username) is small: the object and its text, about.
    std::size_t heldBytes() const override { return sizeof(*this) + 256; }
    // A value is replaced whole, never edited in place: the store's own value is the one shown.
    void showInMemory(ChangeSide) const override {}
    RecordState state(ChangeSide side) const override {
        const std::optional<zorv::Value>& held = side == ChangeSide::Before ? before_ : after_;
        return held ? RecordState(*held) : RecordState();
    }
    bool isStored(ChangeSide side) const override {
        if (!zorv::Zorv().isBoxOpen(box())) return true;
        return (side == ChangeSide::Before ? before_ : after_) ==
               stateIn(zorv::Zorv().box<zorv::Value>(box()));
    }

  private:
    std::optional<zorv::Value> stateIn(const zorv::Box<zorv::Value>& box) const;

    std::optional<zorv::Value> before_;
    std::optional<zorv::Value> after_;
};

template <class E>
zorv::Future<void> RecordKeyChange<E>::write(ChangeSide side) const {
    auto box = zorv::Zorv().box<E>(this->box());
    const std::optional<Snapshot>& state = side == ChangeSide::Before ? before_ : after_;
    const std::shared_ptr<E> live = box.get(key());
    if (!state) {
        return live ? box.deleteKey(key()) : zorv::Future<void>();
    }
    if (live) {
        restoreRecord(*live, **state);
        return live->save();
    }
    if (const std::shared_ptr<E> record = record_.lock(); record && !record->isInBox()) {
        restoreRecord(*record, **state);
        return box.put(key(), record);
    }
    return box.put(key(), recordFrom(**state));
}

template <class E>
void RecordKeyChange<E>::showInMemory(ChangeSide side) const {
    const std::optional<Snapshot>& state = side == ChangeSide::Before ? before_ : after_;
    if (!state || !zorv::Zorv().isBoxOpen(this->box())) return;
    if (const std::shared_ptr<E> live = zorv::Zorv().box<E>(this->box()).get(key())) {
        restoreRecord(*live, **state);
    }
}

}  // namespace zephron
