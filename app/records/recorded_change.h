#pragma once
// How a user's change reaches the boxes: through a RecordedChange, which takes the state of each
// entry it is told of before that entry changes, makes the writes, and records the change in the
// change history (records/change_history.h) so that it can be undone.
//
//     RecordedChange change;
//     change.edit(tag);                    // before any field of the tag changes
//     tag.tasks.erase(found);
//     tag.pendingCount -= 1;
//     change.commit(QStringLiteral("Task \"Water the plants\" deleted"),
//                   ChangeImpact::Destructive);
//
// Nothing is written before commit(), except what add() puts into its box at once. A change that
// leaves every entry as it found it is written but not recorded. A change from elsewhere (sync,
// an import) is written and told on the change stream (records/record_changes.h) like the user's,
// and is not recorded: it is not the user's to undo.

#include <zorv/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "records/change_context.h"
#include "records/change_history.h"
#include "records/key_change.h"

namespace zephron {

class RecordedChange {
  public:
    explicit RecordedChange(ChangeOrigin origin = ChangeOrigin::User,
                            ChangeHistory& history = changeHistory())
        : origin_(origin), history_(history) {}
    RecordedChange(const RecordedChange&) = delete;
    RecordedChange& operator=(const RecordedChange&) = delete;

    // `record`, stored in a box, is about to change; commit() saves it. A record in no box is
    // neither written nor recorded.
    template <class E>
    void edit(E& record) {
        track(shared(record), true, Write::Save);
    }
    // Adds `record` to `box` at once, under the next automatic key; commit() saves it again. An
    // add the box refuses (it has no key left) is told by commit() as a failed write.
    template <class E>
    void add(zorv::Box<E> box, const std::shared_ptr<E>& record) {
        zorv::Future<std::int64_t> added = box.add(record);
        if (!record->isInBox()) {
            refusedAdds_.push_back(added.then([](std::int64_t) {}));
            return;
        }
        track(record, false, Write::Save);
    }
    // commit() deletes `record`, stored in a box.
    template <class E>
    void remove(E& record) {
        track(shared(record), true, Write::Delete);
    }
    // commit() puts `value` under `key` of the untyped `box`.
    void put(const zorv::Box<zorv::Value>& box, const zorv::Key& key, zorv::Value value);

    // Makes the writes, in the order they were asked for, tells each entry it changed on the
    // change stream, and records the change as `what` unless it changed nothing or comes from
    // elsewhere. Returns the change's id, or nothing when it was not recorded.
    std::optional<ChangeId> commit(const QString& what,
                                   ChangeImpact impact = ChangeImpact::Constructive);

  private:
    enum class Write { Save, Delete };
    struct Tracked {
        std::unique_ptr<KeyChange> key;
        std::function<zorv::Future<void>()> write;
    };

    template <class E>
    static std::shared_ptr<E> shared(E& record) {
        return std::static_pointer_cast<E>(record.shared_from_this());
    }

    // A record in no box (one an undo took away) is left alone: nothing of it is written.
    template <class E>
    void track(const std::shared_ptr<E>& record, bool stored, Write write) {
        const std::shared_ptr<zorv::BoxBase> box = record->box();
        if (!box || isTracked(box->name(), *record->key())) return;
        std::weak_ptr<E> weak = record;
        tracked_.push_back({std::make_unique<RecordKeyChange<E>>(record, stored),
                            [weak, write]() -> zorv::Future<void> {
                                const std::shared_ptr<E> held = weak.lock();
                                if (!held || !held->isInBox()) return {};
                                return write == Write::Save ? held->save() : held->deleteFromBox();
                            }});
    }
    bool isTracked(const std::string& box, const zorv::Key& key) const;

    ChangeOrigin origin_;
    ChangeHistory& history_;
    std::vector<Tracked> tracked_;
    // The outcomes of adds the box refused at once.
    std::vector<zorv::Future<void>> refusedAdds_;
};

}  // namespace zephron
