#pragma once
// The change stream: after every change of a stored record made through the records' operations
// (records/recorded_change.h), and after every undo, redo and retry of one, and when a failed
// write gives a record back its stored state, one notification per record says which record
// changed and how, with its state before and after. Whoever keeps
// something derived from the records (the home page's notifications, the desktop notifications,
// search, sync) follows it, and never reads a whole box again to find what changed.
//
// Notifications are posted: they arrive on the owner thread once the call that made the change
// has returned, after the box's own change events. UI thread only.

#include <zorv/key.h>
#include <zorv/value.h>

#include <QObject>
#include <memory>
#include <string>
#include <variant>

#include "features/quotes/data/models/quotes_model.h"
#include "features/tags/data/models/tags_model.h"
#include "records/change_context.h"

namespace zephron {

enum class RecordChangeKind { Added, Changed, Deleted };

// A record's entry as it stood: absent, a tag or a quote (a snapshot that nothing changes), or
// the value of an untyped box (the username).
using RecordState = std::variant<std::monostate, std::shared_ptr<const TagModel>,
                                 std::shared_ptr<const QuotesModel>, zorv::Value>;

struct RecordChange {
    // The box and key of the record's entry.
    std::string box;
    zorv::Key key;
    // The record's identifier (empty for a plain value, the username).
    std::string uid;
    RecordChangeKind kind = RecordChangeKind::Changed;
    RecordState before;
    RecordState after;
    // The user's own change (or its undo, redo or retry), or one from elsewhere.
    ChangeOrigin origin = ChangeOrigin::User;

    // The tag before and after, null where the entry held none.
    const TagModel* tagBefore() const { return recordIn<TagModel>(before); }
    const TagModel* tagAfter() const { return recordIn<TagModel>(after); }
    const QuotesModel* quoteBefore() const { return recordIn<QuotesModel>(before); }
    const QuotesModel* quoteAfter() const { return recordIn<QuotesModel>(after); }

  private:
    template <class E>
    static const E* recordIn(const RecordState& state) {
        const auto* held = std::get_if<std::shared_ptr<const E>>(&state);
        return held ? held->get() : nullptr;
    }
};

class RecordChanges final : public QObject {
    Q_OBJECT
  public:
    // Posts `change` to every follower.
    void tell(RecordChange change);

  signals:
    void changed(const zephron::RecordChange& change);
};

// The stream of this run.
RecordChanges& recordChanges();

}  // namespace zephron
