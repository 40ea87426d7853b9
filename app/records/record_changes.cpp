/*
 * Delivers each change through a queued call that owns its copy, so followers run after tell has
 * returned.
 */
#include "records/record_changes.h"

#include <QMetaObject>
#include <utility>

namespace zephron {

void RecordChanges::tell(RecordChange change) {
    QMetaObject::invokeMethod(
        this, [this, change = std::move(change)] { emit changed(change); }, Qt::QueuedConnection);
}

RecordChanges& recordChanges() {
    static RecordChanges changes;
    return changes;
}

}  // namespace zephron
