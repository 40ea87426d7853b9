#pragma once
// The store's access to a record's bookkeeping: its box, its key and the record lists holding it.

#include <memory>

#include "zorv/zorv_object.h"

namespace zorv {

class ZorvObjectInternal {
public:
    static std::shared_ptr<BoxBase> box(const ZorvObject& record) { return record.box_.lock(); }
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
