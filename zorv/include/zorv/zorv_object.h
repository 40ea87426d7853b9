#pragma once
// Base of every stored record. Once a frame carrying the record is inserted into a box, the
// record knows its box and key and can save or delete itself; when another object displaces it
// from its entry, or the entry is deleted, it forgets both.

#include <map>
#include <memory>
#include <optional>

#include "zorv/box_base.h"
#include "zorv/future.h"
#include "zorv/key.h"
#include "zorv/value.h"

namespace zorv {

class ZorvList;
class ZorvObjectInternal;

class ZorvObject : public Object, public std::enable_shared_from_this<ZorvObject> {
  public:
    ZorvObject() = default;
    // A copy is a new record: it belongs to no box and no list.
    ZorvObject(const ZorvObject&) : Object(), std::enable_shared_from_this<ZorvObject>() {}
    ZorvObject& operator=(const ZorvObject&) { return *this; }

    // Stores the record again under its key (box.put(key, this)).
    // Throws ZorvError "This object is currently not in a box." at the call when not stored, and
    // "Box has already been closed." when its box was closed and released since.
    Future<void> save();
    // Removes the record's entry from its box (box.deleteKey(key)); same checks as save().
    Future<void> deleteFromBox();

    // The box holding the record; null when it is in none, or its box was closed and released.
    std::shared_ptr<BoxBase> box() const { return box_.lock(); }
    const std::optional<Key>& key() const { return key_; }
    // Stored under a key; it stays so when its box is closed, and cannot go into another box.
    bool isInBox() const { return key_.has_value(); }

    ZorvObject* asRecord() override { return this; }

  private:
    friend class ZorvObjectInternal;
    void requireInitialized() const;
    // The box, after requireInitialized(); throws "Box has already been closed." when it is gone.
    std::shared_ptr<BoxBase> requireBox() const;

    using ListLinks =
        std::map<std::weak_ptr<ZorvList>, int, std::owner_less<std::weak_ptr<ZorvList>>>;

    std::weak_ptr<BoxBase> box_;
    std::optional<Key> key_;
    // How many times each record list holds this record. Made on the first link: most records
    // are never in a list, and every loaded record would otherwise carry an empty map.
    std::unique_ptr<ListLinks> listLinks_;
};

}  // namespace zorv
