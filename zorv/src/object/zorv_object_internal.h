#pragma once
// The store's access to a record's bookkeeping: its box, its key and the record lists holding it.

#include <memory>

#include "zorv/zorv_object.h"

namespace zorv {

class ZorvObjectInternal {
  public:
    // Whether the record was stored by `box`, even when that box object no longer exists.
    static bool belongsTo(const ZorvObject& record, const std::weak_ptr<BoxBase>& box) {
        return !record.box_.owner_before(box) && !box.owner_before(record.box_);
    }
    static void attach(ZorvObject& record, std::weak_ptr<BoxBase> box, const Key& key) {
        record.box_ = std::move(box);
        record.key_ = key;
    }
    // Forgets the record's box and key and drops its list links, marking those lists for rebuild.
    static void dispose(ZorvObject& record);

    static void linkZorvList(ZorvObject& record, const std::shared_ptr<ZorvList>& list);
    static void unlinkZorvList(ZorvObject& record, const std::shared_ptr<ZorvList>& list);
    static bool isLinkedTo(const ZorvObject& record, const std::shared_ptr<ZorvList>& list);
};

}  // namespace zorv
