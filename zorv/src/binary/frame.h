#pragma once
// One entry of a box's history: a key with its value, or a deletion of the key.

#include <cstdint>
#include <optional>
#include <string>

#include "zorv/key.h"
#include "zorv/value.h"

namespace zorv {

struct Frame {
    Key key;
    Value value;
    bool deleted = false;
    bool lazy = false;
    std::optional<std::uint32_t> length;  // bytes in the file, once encoded or read
    std::int64_t offset = -1;             // position in the box file, −1 until written

    Frame(Key k, Value v) : key(std::move(k)), value(std::move(v)) {}
    static Frame deletion(Key k) {
        Frame frame(std::move(k), Value());
        frame.deleted = true;
        return frame;
    }

    // Equal when key, value, length and deletion agree; offset and lazy do not count.
    friend bool operator==(const Frame& a, const Frame& b) {
        return a.key == b.key && a.value == b.value && a.length == b.length &&
               a.deleted == b.deleted;
    }

    // "Frame(key: …, value: …, length: …, offset: …)" or "Frame.deleted(key: …, length: …)".
    std::string toString() const;
};

}  // namespace zorv
