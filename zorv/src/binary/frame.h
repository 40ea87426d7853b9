#pragma once
// One entry of a box's history: a key with its value, or a deletion of the key.

#include <cstdint>
#include <span>
#include <string>

#include "zorv/key.h"
#include "zorv/value.h"

namespace zorv {

// Every loaded entry is one Frame, so its fields are laid out without padding holes.
struct Frame {
    Key key;
    Value value;
    std::int64_t offset = -1;  // position in the box file, −1 until written
    // Bytes in the file, once encoded or read; 0 (which no frame can measure) before.
    std::uint32_t length = 0;
    bool deleted = false;
    bool lazy = false;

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

// What the bytes at the start of a span hold: a whole frame whose checksum matches, the start
// of a frame that goes on past the span's end, or something that is no frame (a length below
// the smallest frame, or a checksum that does not match).
struct FrameExtent {
    enum class Kind { Whole, CutOff, Invalid };
    Kind kind = Kind::Invalid;
    // The frame's length, for a whole frame or one cut off after its length field (else 0).
    std::uint32_t length = 0;

    static FrameExtent at(std::span<const std::uint8_t> bytes);
};

}  // namespace zorv
