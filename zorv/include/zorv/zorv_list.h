#pragma once
// A list of records that all live in one box. In a box file it is stored as the box's name and
// the records' keys (type id 12), never as the records themselves.

#include <string>
#include <vector>

#include "zorv/key.h"

namespace zorv {

class ZorvList {
  public:
    virtual ~ZorvList() = default;

    // Name of the box that holds the records.
    virtual const std::string& boxName() const = 0;
    // The keys to store, in list order. May resolve the records first, which is why it is not
    // const.
    virtual std::vector<Key> keysForWriting() = 0;
    // The keys as they stand, without resolving any record: those read from a box file until the
    // list's records are resolved, the keys to write afterwards. For tools that read box files
    // without opening the boxes the records live in.
    virtual std::vector<Key> storedKeys() { return keysForWriting(); }
};

}  // namespace zorv
