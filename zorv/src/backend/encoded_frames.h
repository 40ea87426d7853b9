#pragma once
// A write batch as the I/O worker sees it: the frames' bytes, laid end to end. Plain data, made
// on the owner thread when the write is issued, so that later changes to the records cannot
// reach the file.

#include "binary/encode_buffer.h"

namespace zorv {

struct EncodedFrames {
    EncodeBuffer bytes;
};

}  // namespace zorv
