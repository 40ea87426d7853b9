#pragma once
// The untyped face of an open box: every operation on Values. Records, record lists and the
// store reach a box through it without knowing its value type; typed boxes (Box<E>) wrap it.
//
// Reads are synchronous and never touch the disk. Writes change memory and send their change
// events inside the call, then return a future that completes once their frames are in the box
// file (handed to the operating system). Every operation except name(), isOpen(), lazy() and
// close() first checks that the box is open and otherwise fails with ZorvError "Box has already
// been closed." (thrown by reads, through the future for writes).

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "zorv/box_event.h"
#include "zorv/event_stream.h"
#include "zorv/future.h"
#include "zorv/key.h"
#include "zorv/value.h"

namespace zorv {

// Whether a value is of a typed box's value type (Box<E>::holds); null for an untyped box, where
// every value is.
using ValueTypeCheck = bool (*)(const Value& value);

class BoxBase : public std::enable_shared_from_this<BoxBase> {
  public:
    virtual ~BoxBase() = default;

    // The lower-cased box name.
    virtual const std::string& name() const = 0;
    virtual bool isOpen() const = 0;
    // Always false: every box keeps its values in memory.
    virtual bool lazy() const = 0;

    virtual std::size_t length() const = 0;
    // The value stored under `key`, null when absent.
    virtual Value getValue(const Key& key) const = 0;
    // The value at `index` in key order, whatever its type; IndexError outside 0 … length−1.
    virtual Value getValueAt(std::size_t index) const = 0;
    virtual bool containsKey(const Key& key) const = 0;
    // How many entries hold a value of another type than the box's: a typed box loaded from a
    // file that something else wrote may have some. Always 0 for an untyped box.
    virtual std::size_t foreignCount() const { return 0; }
    // The value at `index` among the entries of the box's own type, in key order; IndexError
    // outside 0 … length − foreignCount − 1.
    virtual Value getOwnValueAt(std::size_t index) const { return getValueAt(index); }

    virtual Future<void> putValue(const Key& key, Value value) = 0;
    // One frame per entry, in the given order.
    virtual Future<void> putAllValues(std::vector<std::pair<Key, Value>> entries) = 0;
    // Stores under the next automatic integer key, taken at the call, and yields that key.
    virtual Future<std::int64_t> addValue(Value value) = 0;
    virtual Future<void> deleteKey(const Key& key) = 0;
    // One deletion frame per key that is present; absent keys write nothing.
    virtual Future<void> deleteAll(std::vector<Key> keys) = 0;

    // Every change of the box, delivered after the call that made it has returned.
    virtual EventStream<BoxEvent> watch() const = 0;
    // Rewrites the box file with one frame per key, if any frame is obsolete.
    virtual Future<void> compact() = 0;
    // Ends the box: its stream closes, the store forgets it, and its files are released once
    // every queued file task has run. Does nothing the second time.
    virtual Future<void> close() = 0;
};

}  // namespace zorv
