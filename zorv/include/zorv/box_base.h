#pragma once
// The untyped face of an open box: what records, record lists and the registry need to reach a
// box without knowing its value type. Typed boxes (Box<E>) wrap the same object.

#include <memory>
#include <string>

#include "zorv/future.h"
#include "zorv/key.h"
#include "zorv/value.h"

namespace zorv {

class BoxBase : public std::enable_shared_from_this<BoxBase> {
public:
    virtual ~BoxBase() = default;

    virtual const std::string& name() const = 0;
    virtual bool isOpen() const = 0;
    // The value stored under `key`, null when absent. Throws when the box is closed.
    virtual Value getValue(const Key& key) const = 0;
    virtual bool containsKey(const Key& key) const = 0;
    virtual Future<void> putValue(const Key& key, Value value) = 0;
    virtual Future<void> deleteKey(const Key& key) = 0;
};

}  // namespace zorv
