#pragma once
// A write batch as the I/O worker sees it: the frames' bytes, laid end to end, and for each frame
// its key, length and whether it deletes the key. Plain data, made on the owner thread when the
// write is issued, so that later changes to the records cannot reach the file.

#include <cstdint>
#include <vector>

#include "zorv/key.h"
#include "zorv/value.h"

namespace zorv {

struct FrameSlot {
    Key key;
    std::uint32_t length = 0;
    bool deleted = false;
};

struct EncodedFrames {
    Bytes bytes;
    std::vector<FrameSlot> slots;  // in file order; their lengths add up to bytes.size()
};

}  // namespace zorv
